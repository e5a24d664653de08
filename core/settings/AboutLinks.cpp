#include "core/settings/AboutLinks.h"

#include "core/settings/IniFile.h"

#include <QRegularExpression>

namespace core {

AboutAddresses readAboutAddresses(const QString& settingsFile) {
    const IniFile ini = IniFile::load(settingsFile);
    return {ini.readText(kKeyWebSite).trimmed(), ini.readText(kKeySupportMail).trimmed()};
}

QUrl webSiteUrl(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return {};
    return url;
}

QUrl supportMailUrl(const QString& address) {
    // A conservative address form: no "?" (headers such as attachments), no "," or
    // blanks (further recipients), no "%" escapes that could smuggle either in.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9._+-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    if (!plain.match(address).hasMatch())
        return {};
    return QUrl(QStringLiteral("mailto:") + address, QUrl::StrictMode);
}

} // namespace core

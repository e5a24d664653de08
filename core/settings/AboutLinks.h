#pragma once
// The two links of the about box. Their addresses come from the settings file, which
// anyone with access to the user's files can edit, and the desktop opens a link with
// whatever program it has for the scheme: so only a web address (http or https, with a
// host) and a plain mail address become links. Anything else opens nothing.

#include <QString>
#include <QUrl>

namespace core {

struct AboutAddresses {
    QString webSite;
    QString supportMail;
};

// The addresses as stored, with their defaults.
AboutAddresses readAboutAddresses(const QString& settingsFile);

// The web page to open; an empty URL when the text is not an http or https address.
QUrl webSiteUrl(const QString& address);

// "mailto:" and the address; an empty URL unless the text is a plain address
// (name@domain, without headers, blanks or further recipients).
QUrl supportMailUrl(const QString& address);

} // namespace core

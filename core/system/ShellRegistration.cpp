/*
 * Builds the desktop entry text and the MIME package text for .jbf job files, and writes them and
 * the job icon into the user's data folder. Each file goes through writeWhenChanged, which
 * compares bytes first and writes through QSaveFile, so unchanged files are not touched. Only a
 * MIME package that was actually rewritten starts update-mime-database, detached and only when it
 * is found on PATH. The overload without a data folder takes the XDG generic data location.
 */
#include "ShellRegistration.h"

#include "core/program/ProgramContext.h"
#include "core/system/Launcher.h"
#include "core/system/ProgramLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace core {

namespace {

// The escapes of a desktop-entry string value.
QString escapeStringValue(const QString& value) {
    // Example: " a\b" becomes "\sa\\b". Only a space at index 0 becomes \s, and later spaces stay
    // as they are.
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes content to path unless it already holds exactly that; true when written.
bool writeWhenChanged(const QString& path, const QByteArray& content) {
    // A file that cannot be read compares as empty, so this check returns false only for a
    // readable file with identical bytes.
    if (QFileInfo(path).isFile() && readAll(path) == content)
        return false;
    // Parent folders are created first, and nothing is written when that fails.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    // QSaveFile replaces the target only on commit, so a failed or short write is cancelled and
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

// Wraps the argument in double quotes and backslash-escapes the four characters that are special
// inside them, then doubles each percent so it is not read as a field code. Example: /opt/a$b%c
// becomes "/opt/a\$b%%c".
QString quoteExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    return quoted + u'"';
}

QString desktopEntryText(const QString& title, const QString& executablePath,
                         const QString& iconPath) {
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.5\n");
    text += QStringLiteral("Name=") + escapeStringValue(title) + u'\n';
    text += QStringLiteral("Comment=Back up files and folders to CD and DVD discs\n");
    // The quoted path is escaped again as a string value, so each quoting backslash doubles: /a$b
    // gives Exec="/a\\$b".
    text += QStringLiteral("Exec=") + escapeStringValue(quoteExecArgument(executablePath)) + u'\n';
    // The working folder is the executable's folder.
    text += QStringLiteral("Path=") + escapeStringValue(QFileInfo(executablePath).path()) + u'\n';
    // The Icon line is left out when no icon is given; registerShellEntries passes "" when the SVG
    // file is missing.
    if (!iconPath.isEmpty())
        text += QStringLiteral("Icon=") + escapeStringValue(iconPath) + u'\n';
    text += QStringLiteral("Terminal=false\n"
                           "Categories=Utility;Archiving;\n");
    return text;
}

QString jobMimePackageText() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           kJobMimeType +
           QStringLiteral("\">\n"
                          "    <comment>Backup Job File</comment>\n"
                          "    <icon name=\"") +
           kJobIconName +
           QStringLiteral("\"/>\n"
                          "    <glob pattern=\"*.jbf\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n");
}

void registerShellEntries(const ProgramContext& context, const QString& executablePath,
                          Launcher& launcher, const QString& dataHome) {
    // An empty data folder, which writableLocation can return, skips all registration.
    if (dataHome.isEmpty())
        return;
    const QString icons = context.resourceFolder() + QStringLiteral("/icons/");
    const QString appIcon = icons + QStringLiteral("vorkan2.svg");
    writeWhenChanged(dataHome + QStringLiteral("/applications/vorkan2.desktop"),
                     desktopEntryText(context.appTitle(), executablePath,
                                      QFileInfo(appIcon).isFile() ? appIcon : QString())
                         .toUtf8());

    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    // Only a changed package rebuilds the MIME cache.
    if (writeWhenChanged(mimeFolder + QStringLiteral("/packages/vorkan2-job.xml"),
                         jobMimePackageText().toUtf8())) {
        const QString updater = findProgramOnPath(QStringLiteral("update-mime-database"));
        if (!updater.isEmpty())
            launcher.startDetached(updater, {mimeFolder});
    }

    // The job icon is copied only when the resource icon could be read and is not empty.
    const QByteArray jobIcon = readAll(icons + kJobIconName + QStringLiteral(".svg"));
    if (!jobIcon.isEmpty())
        writeWhenChanged(dataHome + QStringLiteral("/icons/hicolor/scalable/mimetypes/") +
                             kJobIconName + QStringLiteral(".svg"),
                         jobIcon);
}

void registerShellEntries(const ProgramContext& context, const QString& executablePath,
                          Launcher& launcher) {
    registerShellEntries(context, executablePath, launcher,
                         QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

} // namespace core

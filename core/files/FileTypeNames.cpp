/*
 * Asks Qt's MIME database by file name, skipping the generic octet-stream type, and falls back to
 * a name built from the extension.
 */
#include "FileTypeNames.h"

#include "core/texts/PathParts.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace core {

namespace {

QString registeredDescription(const QString& fileName) {
    const QMimeDatabase db;
    // The first matched type with a non-empty comment wins; when none has one, "" sends the caller
    // to its fallback.
    for (const QMimeType& type : db.mimeTypesForFileName(fileName)) {
        if (type.name() == QLatin1String("application/octet-stream"))
            continue;
        if (const QString comment = type.comment(); !comment.isEmpty())
            return comment;
    }
    return {};
}

} // namespace

QString getFileTypeName(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    // A folder gets the fixed folder name without a database query.
    return info.isDir() ? kFolderTypeName : typeNameForFileName(info.fileName());
}

QString typeNameForFileName(const QString& name) {
    if (const QString description = registeredDescription(name); !description.isEmpty())
        return description;
    return getExtensionDescription(kNativePath.extensionPart(name), kFileWord);
}

QString getExtensionDescription(const QString& extension, const QString& word) {
    if (extension.isEmpty())
        return word;
    // The database matches by file name, so the extension, dot included, is put after a dummy
    // stem: ".mp3" becomes "name.mp3".
    if (const QString description = registeredDescription(QStringLiteral("name") + extension);
        !description.isEmpty())
        return description;
    return extension.mid(1).toUpper() + u' ' + word;
}

} // namespace core

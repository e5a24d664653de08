/*
 * Looks up file icons and type names through Qt's MIME database and icon theme. A path that exists
 * is read into an Entry by entryAt. The public functions then draw its icon at the style's small
 * or large size with pictureOf, and name its type with typeNameOf. Functions that take only a name
 * match the MIME type by extension alone and never touch the disk.
 */
#include "ShellIcons.h"

#include "core/files/FileTypeNames.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>

#include <optional>

namespace core {

namespace {

enum class IconSize { Small, Large };

// What is known of an existing path: whether it is a folder, its display name and its MIME type.
struct Entry {
    bool isFolder = false;
    QString name;
    QMimeType type;
};

// What the desktop knows of the path, or nothing when nothing is there.
std::optional<Entry> entryAt(const QString& path) {
    const QMimeDatabase db;
    const QFileInfo info(path);
    // An empty path is refused before existence is tested. Either case gives nullopt, which the
    // callers turn into a null picture or an empty ShellFileLook.
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    // fileName() is empty for a path ending in a separator, such as a root, so the whole path
    // serves as the name there.
    return Entry{info.isDir(), info.fileName().isEmpty() ? path : info.fileName(),
                 db.mimeTypeForFile(info)};
}

QPixmap pictureOf(const QMimeType& type, bool isFolder, IconSize size) {
    QStyle* style = QApplication::style();
    // The pixel size comes from the current style's small or large icon metric, so it follows the
    // platform.
    const int pixels = style->pixelMetric(size == IconSize::Small ? QStyle::PM_SmallIconSize
                                                                  : QStyle::PM_LargeIconSize);
    // Falls back in three steps: the type's own theme icon, then its generic theme icon, then the
    // style's standard folder or file icon.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = style->standardIcon(isFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    return icon.pixmap(pixels, pixels);
}

QString typeNameOf(const Entry& entry) {
    // Folders get the fixed kFolderTypeName; files are named from their file name.
    return entry.isFolder ? kFolderTypeName : typeNameForFileName(entry.name);
}

QPixmap iconAt(const QString& path, IconSize size) {
    const auto entry = entryAt(path);
    return entry ? pictureOf(entry->type, entry->isFolder, size) : QPixmap();
}

} // namespace

QPixmap showSmallFileIcon(const QString& path) {
    return iconAt(path, IconSize::Small);
}

QPixmap showLargeFileIcon(const QString& path) {
    return iconAt(path, IconSize::Large);
}

ShellFileLook showFileIconAndType(const QString& path) {
    const auto entry = entryAt(path);
    if (!entry)
        return {};
    return {pictureOf(entry->type, entry->isFolder, IconSize::Small), QString(),
            typeNameOf(*entry)};
}

ShellFileLook showFileIconAndNames(const QString& path) {
    const auto entry = entryAt(path);
    if (!entry)
        return {};
    return {pictureOf(entry->type, entry->isFolder, IconSize::Small), entry->name,
            typeNameOf(*entry)};
}

QPixmap showLargeIconForFileName(const QString& name) {
    // MatchExtension guesses the type from the name alone, so no file is opened even if one
    // exists.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return pictureOf(type, false, IconSize::Large);
}

ShellFileLook getShellIconForName(const QString& name, int mode) {
    const QMimeDatabase db;
    // Any mode other than 1, including 0 or a negative value, yields the folder look with an empty
    // display name.
    if (mode != 1) {
        const QMimeType folder = db.mimeTypeForName(QStringLiteral("inode/directory"));
        return {pictureOf(folder, true, IconSize::Small), QString(), kFolderTypeName};
    }
    // Whichever separator comes last wins. lastIndexOf returns -1 when a separator is absent, so
    // with no separator cut + 1 is 0 and the whole name is kept. Example: "a/b\c.txt" gives cut 3
    // and component "c.txt".
    const qsizetype cut = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    const QString component = name.mid(cut + 1);
    const QMimeType type = db.mimeTypeForFile(component, QMimeDatabase::MatchExtension);
    return {pictureOf(type, false, IconSize::Small), component, typeNameForFileName(component)};
}

} // namespace core

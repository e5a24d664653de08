#pragma once
// File icons and names as the desktop shows them (MIME type and icon theme), drawn
// into a picture for grids and dialogs. Paths are native; a path that does not exist gives a
// null picture and empty names. A file elsewhere (on a disc) is shown by its name.

#include <QPixmap>
#include <QString>

namespace core {

struct ShellFileLook {
    QPixmap picture;
    QString displayName;
    QString typeName;
};

// The small icon of the file or folder at path.
QPixmap showSmallFileIcon(const QString& path);

// The normal-size icon.
QPixmap showLargeFileIcon(const QString& path);

// The small icon and the type name.
ShellFileLook showFileIconAndType(const QString& path);

// The small icon, the display name and the type name.
ShellFileLook showFileIconAndNames(const QString& path);

// The normal-size icon of a file named `name`, by its extension; nothing is looked at.
QPixmap showLargeIconForFileName(const QString& name);

// The look of an item that need not exist: in mode 1 a file named after the last
// component of name (after its last "\" or "/"), shown by its extension; in any other
// mode a folder. Nothing is created on disk.
ShellFileLook getShellIconForName(const QString& name, int mode);

} // namespace core

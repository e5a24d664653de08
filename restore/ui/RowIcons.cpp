/*
 * Gives each restore tree row its picture: the fixed pictures are made once in the constructor,
 * and a shell row's icon is made from its name on first request and then kept in byName_ for every
 * later row with that name.
 */
#include "restore/ui/RowIcons.h"

#include "core/ui/ShellIcons.h"

#include <QApplication>
#include <QStyle>

namespace restore::ui {

// The folder picture is the desktop's icon for an empty name, and the program picture falls back
// to the file picture when the theme has none.
RowIcons::RowIcons()
    : folder_(core::getShellIconForName(QString(), 0).picture),
      file_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
      program_(QIcon::fromTheme(QStringLiteral("application-x-executable"), file_)),
      information_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation)) {}

QIcon RowIcons::iconOf(const RestoreTreeRow& row) {
    switch (row.icon) {
    case RowIcon::Folder:
        return folder_;
    case RowIcon::File:
        return file_;
    case RowIcon::Program:
        return program_;
    case RowIcon::Shell: {
        auto found = byName_.constFind(row.iconName());
        if (found == byName_.constEnd())
            found = byName_.insert(row.iconName(),
                                   QIcon(core::getShellIconForName(row.iconName(), 1).picture));
        return *found;
    }
    case RowIcon::None:
        break;
    }
    return {};
}

} // namespace restore::ui

#pragma once
// The pictures of the restore tree's rows and of its information lines: the fixed folder,
// file, program and information pictures, and the desktop's icon of a file name, drawn
// once per name.

#include "restore/RestoreTreeRow.h"

#include <QHash>
#include <QIcon>

namespace restore::ui {

class RowIcons {
public:
    RowIcons();

    // A null icon for a row built without one.
    QIcon iconOf(const RestoreTreeRow& row);

    const QIcon& folder() const { return folder_; }
    const QIcon& information() const { return information_; }

private:
    QIcon folder_;
    QIcon file_;
    QIcon program_;
    QIcon information_;
    QHash<QString, QIcon> byName_;
};

} // namespace restore::ui

#pragma once
// The folder dialog: the user chooses an existing folder.

#include <QString>

namespace core {

class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    // Shows the folder dialog with the title; the chosen folder, or "" when cancelled.
    virtual QString browseForFolder(const QString& title) = 0;
};

} // namespace core

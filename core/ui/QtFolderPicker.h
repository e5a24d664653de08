#pragma once
// The folder dialog of the windows.

#include "core/system/FolderPicker.h"

#include <QPointer>
#include <QWidget>

namespace core {

class QtFolderPicker final : public FolderPicker {
public:
    explicit QtFolderPicker(QWidget* owner = nullptr) : owner_(owner) {}

    // A dialog owned by the window, showing folders only, starting in the home folder.
    QString browseForFolder(const QString& title) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace core

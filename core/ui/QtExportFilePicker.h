#pragma once
// The export file dialog of the windows.

#include "core/system/ExportFilePicker.h"

#include <QPointer>
#include <QWidget>

namespace core {

class QtExportFilePicker final : public ExportFilePicker {
public:
    explicit QtExportFilePicker(QWidget* owner = nullptr) : owner_(owner) {}
    QString askExportFileName() override;

private:
    QPointer<QWidget> owner_;
};

} // namespace core

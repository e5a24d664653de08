#pragma once
// The save dialog that asks where an export goes.

#include <QString>

namespace core {

class ExportFilePicker {
public:
    virtual ~ExportFilePicker() = default;

    // The chosen path (an existing file was confirmed for overwriting), or "" when the
    // user cancelled. Title "Export to Text File", one filter "Text File(*.txt)"; a name
    // without an extension gets ".txt".
    virtual QString askExportFileName() = 0;
};

} // namespace core

#pragma once
// The open and save dialogs of job files and play lists, behind an interface so the
// commands run without windows.

#include <QString>

namespace job {

enum class FileDialogMode {
    Open, // the chosen file must exist
    Save, // asks before an existing file is replaced; no extension is added to a typed name
};

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    QString title;
    QString filter;      // "Backup Job File(*.jbf)"
    QString startFolder; // "": the dialog's own choice
    QString fileName;    // proposed name (save)
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The chosen path; "" when the dialog was cancelled.
    virtual QString chooseFile(const FileDialogRequest& request) = 0;
};

} // namespace job

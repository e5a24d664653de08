#pragma once
// File dialogs for tests: record the requests and answer from a script ("" once the
// script is used up, as a cancelled dialog).

#include "job/FileDialogs.h"

#include <QStringList>

#include <vector>

namespace job {

class ScriptedFileDialogs final : public FileDialogs {
public:
    QString chooseFile(const FileDialogRequest& request) override {
        requests.push_back(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    std::vector<FileDialogRequest> requests;
};

} // namespace job

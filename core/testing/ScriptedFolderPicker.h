#pragma once
// A folder dialog for tests: records the titles and answers from a script ("" once
// the script is used up, as a cancelled dialog).

#include "core/system/FolderPicker.h"

#include <QStringList>

namespace core {

class ScriptedFolderPicker final : public FolderPicker {
public:
    QString browseForFolder(const QString& title) override {
        titles.append(title);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    QStringList titles;
};

} // namespace core

#pragma once
// An export file dialog for tests: answers from a script ("" once it is used up, as a
// cancelled dialog) and counts the questions.

#include "core/system/ExportFilePicker.h"

#include <QStringList>

namespace core {

class ScriptedExportFilePicker final : public ExportFilePicker {
public:
    QString askExportFileName() override {
        ++asked;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QStringList answers;
    int asked = 0;
};

} // namespace core

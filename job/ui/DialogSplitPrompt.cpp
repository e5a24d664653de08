/*
 * Answers SplitPrompt by running a modal SplitPromptDialog, showing size and date text made by the
 * given helpers, and returns the answer chosen there. A FlagGuard holds the gate's modalDialogOpen
 * flag only while the dialog exists.
 */
#include "job/ui/DialogSplitPrompt.h"

#include "job/ui/SplitPromptDialog.h"

#include "core/program/FlagGuard.h"
#include "core/program/UiGate.h"

#include <QCoreApplication>

namespace job::ui {

DialogSplitPrompt::DialogSplitPrompt(core::UiGate& gate, QWidget* parent, Texts texts, QPixmap logo)
    : gate_(gate), parent_(parent), texts_(std::move(texts)), logo_(std::move(logo)) {}

SplitAnswer DialogSplitPrompt::ask(const SplitQuestion& question) {
    // Either helper may be empty, and then its text is empty.
    const QString size = texts_.sizeText ? texts_.sizeText(question.size) : QString();
    const QString date = QStringLiteral("Modified date:  ") +
                         (texts_.dateText ? texts_.dateText(question.modified) : QString());
    SplitAnswer answer = SplitAnswer::SplitIt;
    {
        // The block ends the guard and destroys the dialog before the pending events run below.
        SplitPromptDialog dialog(question, size, date, logo_, parent_);
        core::FlagGuard modal(gate_.modalDialogOpen);
        dialog.exec();
        answer = dialog.answer();
    }
    // Repaints and the events held back while the prompt was up run before the planner
    // goes on.
    QCoreApplication::processEvents();
    return answer;
}

} // namespace job::ui

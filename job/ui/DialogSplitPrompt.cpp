#include "job/ui/DialogSplitPrompt.h"

#include "job/ui/SplitPromptDialog.h"

namespace job {

DialogSplitPrompt::DialogSplitPrompt(QWidget* parent, Texts texts, QPixmap logo)
    : parent_(parent), texts_(std::move(texts)), logo_(std::move(logo)) {}

SplitAnswer DialogSplitPrompt::ask(const SplitQuestion& question) {
    const QString size = texts_.sizeText ? texts_.sizeText(question.size) : QString();
    const QString date = QStringLiteral("Modified date:  ") +
                         (texts_.dateText ? texts_.dateText(question.modified) : QString());
    SplitPromptDialog dialog(question, size, date, logo_, parent_);
    dialog.exec();
    return dialog.answer();
}

} // namespace job

#pragma once
// The split-or-skip prompt: which file, why it must be split, its size and date, and the four
// answers. Every way out gives an answer; closing the window counts as "S&plit It".

#include "job/plan/SplitPrompt.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>

class QPushButton;

namespace job::ui {

class SplitPromptDialog : public QDialog {
public:
    SplitPromptDialog(const SplitQuestion& question, const QString& sizeText,
                      const QString& dateLine, const QPixmap& logo, QWidget* parent = nullptr);

    SplitAnswer answer() const { return answer_; }
    QPushButton* button(SplitAnswer answer) const;
    void reject() override; // Escape: like closing the window

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void choose(SplitAnswer answer);

    SplitAnswer answer_ = SplitAnswer::SplitIt;
    std::array<QPushButton*, 4> buttons_{};
    bool placed_ = false;
};

} // namespace job::ui

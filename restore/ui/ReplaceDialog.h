#pragma once
// The replace prompt ("Replace Existing File?"): the existing file beside the one from the
// backup disc, each with its icon, size and modified date, and four answers. Every way
// out gives an answer; closing the window counts as "&No".

#include "restore/ReplacePrompt.h"

#include <QDialog>

#include <array>

class QPushButton;

namespace core {
struct UiGate;
}

namespace restore::ui {

class ReplaceDialog final : public QDialog {
    Q_OBJECT

public:
    ReplaceDialog(const ReplaceQuestion& question, QWidget* parent = nullptr);

    ReplaceAnswer answer() const { return answer_; }
    QPushButton* button(ReplaceAnswer answer) const;
    void reject() override; // Escape: like closing the window

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* side(int index, const QString& question, const ReplaceSide& file);
    void choose(ReplaceAnswer answer);

    ReplaceAnswer answer_ = ReplaceAnswer::Skip;
    std::array<QPushButton*, 4> buttons_{};
};

// Asks through the modal dialog. While it is up modalDialogOpen keeps the tray and the
// commands away.
class DialogReplacePrompt final : public ReplacePrompt {
public:
    DialogReplacePrompt(core::UiGate& gate, QWidget* parent = nullptr)
        : gate_(gate), parent_(parent) {}

    ReplaceAnswer ask(const ReplaceQuestion& question) override;

private:
    core::UiGate& gate_;
    QWidget* parent_;
};

} // namespace restore::ui

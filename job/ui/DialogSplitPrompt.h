#pragma once
// The split-or-skip prompt shown as a modal dialog. While it is up, modalDialogOpen keeps the
// tray and the commands away.

#include "job/plan/SplitPrompt.h"

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace core {
struct UiGate;
}

namespace job::ui {

class DialogSplitPrompt final : public SplitPrompt {
public:
    // How the prompt shows the file's size and its modified date (yyyymmddhhmmss); the
    // program's own text helpers, so the prompt reads like every other window.
    struct Texts {
        std::function<QString(std::int64_t)> sizeText;
        std::function<QString(std::uint64_t)> dateText;
    };

    DialogSplitPrompt(core::UiGate& gate, QWidget* parent, Texts texts, QPixmap logo = {});

    SplitAnswer ask(const SplitQuestion& question) override;

private:
    core::UiGate& gate_;
    QWidget* parent_;
    Texts texts_;
    QPixmap logo_;
};

} // namespace job::ui

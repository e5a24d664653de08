#pragma once
// How the Next and Back buttons of an action page look on each wizard step: the start
// button of the last step is emphasised and shows the action's picture.

#include "core/interfaces/MainPage.h"

#include <QString>

namespace core {

// The pictures of the Next buttons.
enum class NextIcon { Next = 0, Backup = 1, Restore = 2, Erase = 3 };

struct NextButtonLook {
    QString caption;
    bool bold = false;
    NextIcon icon = NextIcon::Next;

    bool operator==(const NextButtonLook&) const = default;
};

// The Next button of a wizard on a step: "&Next" on steps 0 and 1; "Bac&kup" or
// "Res&tore", bold, on the last step.
NextButtonLook nextLookOnStep(Wizard wizard, int step);

// The erase page's start button, which has no steps.
NextButtonLook eraseButtonLook();

// Back is disabled on the first step only.
constexpr bool backEnabledOnStep(int step) {
    return step != kEditStep;
}

} // namespace core

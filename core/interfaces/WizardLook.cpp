/*
 * Picks the Next button's caption, emphasis and picture for a wizard step, and gives the erase
 * page's fixed button.
 */
#include "core/interfaces/WizardLook.h"

namespace core {

NextButtonLook nextLookOnStep(Wizard wizard, int step) {
    // Every step but the ready one, the hidden step included, shows the plain Next button.
    if (step != kReadyStep)
        return {QStringLiteral("&Next"), false, NextIcon::Next};
    if (wizard == Wizard::Backup)
        return {QStringLiteral("Bac&kup"), true, NextIcon::Backup};
    return {QStringLiteral("Res&tore"), true, NextIcon::Restore};
}

NextButtonLook eraseButtonLook() {
    // The trailing blank is the caption's own.
    return {QStringLiteral("&Erase "), false, NextIcon::Erase};
}

} // namespace core

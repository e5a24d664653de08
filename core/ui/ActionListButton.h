#pragma once
// The print and export button of an action page's list ("&Events", "&Disc Record",
// the verify report or "E&rror Record"), over ActionGridCommands.

#include "core/actionlists/ActionGridCommands.h"
#include "core/ui/DropDownButton.h"

namespace core {

class VerifyReports;

class ActionListButton final : public DropDownButton {
    Q_OBJECT

public:
    ActionListButton(ActionGridCommands& commands, VerifyReports& verifyReports, ActionPage page,
                     ActionList list, QWidget* parent = nullptr);
};

} // namespace core

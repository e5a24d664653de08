#pragma once
// The lists of an action page's last step (and of the erase page): the event panel with
// its "&Events" button, and the output panel with its "&Disc Record" button and, on the
// backup and restore pages, the error list with its button. The backup page's output
// panel also has "List error file only", and a double click on a disc there shows that
// disc's verify report.
//
// The event panel and the error list keep their design sizes; the output list takes the
// room left. Splitters between them let the user move the borders; fitting the output
// panel puts its design arrangement back.

#include "core/program/ShellState.h"

#include <QWidget>

class QCheckBox;
class QSplitter;

namespace core {
class ActionGridCommands;
class ActionGrids;
class BusyPointer;
class GridView;
class VerifyReports;
} // namespace core

namespace shell::ui {

class ActionListsPanel final : public QWidget {
    Q_OBJECT

public:
    ActionListsPanel(core::ActionPage page, core::ActionGrids& grids,
                     core::ActionGridCommands& commands, core::VerifyReports& verifyReports,
                     core::BusyPointer& busy, QWidget* parent = nullptr);

    core::GridView* eventView() const { return events_; }
    core::GridView* outputView() const { return output_; }
    core::GridView* errorView() const { return errors_; } // nullptr on the erase page
    // The error list with its drop-down button; nullptr on the erase page.
    QWidget* errorPanel() const { return errorPanel_; }

    // The error list at its design height under the output list, or (errorsShown false)
    // the error list and its button hidden and the output list down to the bottom, as
    // tall as the event list.
    void fitOutputPanel(bool errorsShown);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildOutputPanel(core::ActionPage page, core::ActionGrids& grids,
                              core::ActionGridCommands& commands,
                              core::VerifyReports& verifyReports, core::BusyPointer& busy);
    int designEventWidth() const;
    int designErrorHeight() const;

    QSplitter* lists_ = nullptr;
    QSplitter* outputSplit_ = nullptr;
    core::GridView* events_ = nullptr;
    core::GridView* output_ = nullptr;
    core::GridView* errors_ = nullptr;
    QWidget* errorPanel_ = nullptr;
    QCheckBox* onlyErrors_ = nullptr;
    bool sized_ = false;
};

} // namespace shell::ui

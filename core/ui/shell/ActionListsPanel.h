#pragma once
// The lists of an action page's last step (and of the erase page): the event panel with
// its "&Events" button, and the output panel with its "&Disc Record" button and, on the
// backup and restore pages, the error list with its button. The backup page's output
// panel also has "List error file only", and a double click on a disc there shows that
// disc's verify report.

#include "core/AppState.h"

#include <QWidget>

class QCheckBox;

namespace core {

class ActionGridCommands;
class ActionGrids;
class BusyPointer;
class GridView;
class VerifyReports;

class ActionListsPanel final : public QWidget {
    Q_OBJECT

public:
    ActionListsPanel(ActionPage page, ActionGrids& grids, ActionGridCommands& commands,
                     VerifyReports& verifyReports, BusyPointer& busy, QWidget* parent = nullptr);

    GridView* eventView() const { return events_; }
    GridView* outputView() const { return output_; }
    GridView* errorView() const { return errors_; } // nullptr on the erase page

private:
    QWidget* buildOutputPanel(ActionPage page, ActionGrids& grids, ActionGridCommands& commands,
                              VerifyReports& verifyReports, BusyPointer& busy);

    GridView* events_ = nullptr;
    GridView* output_ = nullptr;
    GridView* errors_ = nullptr;
    QCheckBox* onlyErrors_ = nullptr;
};

} // namespace core

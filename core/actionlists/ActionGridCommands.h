#pragma once
// The print and export items of the action pages' list buttons: "&Events" over the
// event grid, "&Disc Record" over the output grid, and the error list button over the
// verify report (backup page) or the restore error list.

#include "core/program/ShellState.h"
#include "core/program/UiGate.h"

#include <QString>

namespace core {

class ActionGrids;
class GridPrintExport;
class TextGrid;
class VerifyReports;

enum class ActionList { Events, DiscRecord, ErrorList };

class ActionGridCommands {
public:
    static constexpr int kPrintItem = 1;
    static constexpr int kExportItem = 2;

    ActionGridCommands(const UiGate& gate, ActionGrids& grids, VerifyReports& verifyReports,
                       GridPrintExport& printExport)
        : gate_(gate), grids_(grids), verifyReports_(verifyReports), printExport_(printExport) {}

    // The button's caption; the verify report's follows the disc shown.
    QString caption(ActionPage page, ActionList list) const;

    // When the list drops down: both items are enabled exactly when the grid has a data
    // row and no long operation holds the window.
    bool itemsEnabled(ActionPage page, ActionList list) const;

    // An item chosen; nothing while an action is being started or run.
    void itemChosen(ActionPage page, ActionList list, int item);

    // "Backup Events", "Restore Disc Record", the verify button's caption, ...
    QString printTitle(ActionPage page, ActionList list) const;

    // The grid behind a button; nullptr for the erase page's error list.
    TextGrid* grid(ActionPage page, ActionList list) const;

private:
    const UiGate& gate_;
    ActionGrids& grids_;
    VerifyReports& verifyReports_;
    GridPrintExport& printExport_;
};

} // namespace core

/*
 * Maps each action page's list button to its caption, grid and print title, and runs the print or
 * export item on that grid. grid() decides the grid, and itemsEnabled and itemChosen both go
 * through it, so the erase page's error list, which has no grid, is disabled and ignored.
 */
#include "core/actionlists/ActionGridCommands.h"

#include "core/actionlists/ActionGrids.h"
#include "core/grids/GridPrintExport.h"
#include "core/verify/VerifyReports.h"

namespace core {

namespace {

QString pageWord(ActionPage page) {
    switch (page) {
    case ActionPage::Backup:
        return QStringLiteral("Backup");
    case ActionPage::Restore:
        return QStringLiteral("Restore");
    case ActionPage::Erase:
        break;
    }
    // Reached for the erase page, and for any value outside the enum.
    return QStringLiteral("Erase");
}

} // namespace

QString ActionGridCommands::caption(ActionPage page, ActionList list) const {
    switch (list) {
    case ActionList::Events:
        return QStringLiteral("&Events");
    case ActionList::DiscRecord:
        return QStringLiteral("&Disc Record");
    case ActionList::ErrorList:
        break;
    }
    // For the error list, the backup page takes the verify reports' caption; every other page gets
    // "E&rror Record".
    return page == ActionPage::Backup ? verifyReports_.caption() : QStringLiteral("E&rror Record");
}

TextGrid* ActionGridCommands::grid(ActionPage page, ActionList list) const {
    switch (list) {
    case ActionList::Events:
        return &grids_.events(page);
    case ActionList::DiscRecord:
        return &grids_.output(page);
    case ActionList::ErrorList:
        break;
    }
    return grids_.errors(page);
}

bool ActionGridCommands::itemsEnabled(ActionPage page, ActionList list) const {
    const TextGrid* target = grid(page, list);
    // The first row is the caption row, so two rows mean at least one data row.
    return target && target->rows() >= 2 && !gate_.actionBusy;
}

QString ActionGridCommands::printTitle(ActionPage page, ActionList list) const {
    switch (list) {
    case ActionList::Events:
        return pageWord(page) + QStringLiteral(" Events");
    case ActionList::DiscRecord:
        return pageWord(page) + QStringLiteral(" Disc Record");
    case ActionList::ErrorList:
        break;
    }
    // Every page but backup, the erase page included, titles its error list as the restore one.
    return page == ActionPage::Backup ? verifyReports_.caption()
                                      : QStringLiteral("Restore Error Record");
}

void ActionGridCommands::itemChosen(ActionPage page, ActionList list, int item) {
    TextGrid* target = grid(page, list);
    if (!target || gate_.taskInProgress)
        return;
    if (item == kPrintItem) {
        QString title = printTitle(page, list);
        printExport_.printGrid(*target, title, PrintOrientation::Portrait);
    } else if (item == kExportItem) {
        printExport_.exportGridToText(*target, 0);
    }
}

} // namespace core

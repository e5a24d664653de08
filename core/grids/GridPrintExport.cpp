/*
 * Prints and exports a TextGrid. Printing dates the title from the clock and hands a PrintJob with
 * its default margins to the GridPrinter. Exporting asks the picker for a path, writes through
 * GridExport under a busy pointer and reports a failed write in one error message.
 */
#include "core/grids/GridPrintExport.h"

#include "core/grids/GridExport.h"
#include "core/grids/TextGrid.h"
#include "core/system/BusyPointer.h"
#include "core/system/Clock.h"
#include "core/system/ExportFilePicker.h"
#include "core/system/MessagePrompt.h"
#include "core/texts/DateTexts.h"

#include <QDir>

namespace core {

void GridPrintExport::printGrid(const TextGrid& grid, QString& title,
                                PrintOrientation orientation) {
    title = title + QStringLiteral(" - ") + generalDateText(clock_.now());
    PrintJob job;
    job.documentName = title;
    job.orientation = orientation;
    printer_.print(grid, job);
}

bool GridPrintExport::exportGridToText(const TextGrid& grid, int firstRow) {
    const QString path = picker_.askExportFileName();
    if (path.isEmpty() || grid.rows() == 0)
        return false;
    QString error;
    {
        // The busy pointer's scope closes before the message, so the pointer is gone while the
        // user reads it.
        BusyPointerScope busy(busy_);
        if (GridExport::write(grid, firstRow, path, error))
            return true;
    }
    MessageRequest message;
    message.title = kTitleError;
    message.icon = MessageIcon::Exclamation;
    message.text =
        QStringLiteral("Unable to export to \"%1\": %2").arg(QDir::toNativeSeparators(path), error);
    prompt_.ask(message);
    return false;
}

} // namespace core

#pragma once
// The shared print and export procedures of every list the user can keep: the action
// pages' event, output and error grids and the start page's records.

#include "core/grids/GridPrinter.h"

#include <QString>

namespace core {

class BusyPointer;
class Clock;
class ExportFilePicker;
class MessagePrompt;
class TextGrid;

class GridPrintExport {
public:
    GridPrintExport(GridPrinter& printer, ExportFilePicker& picker, MessagePrompt& prompt,
                    const Clock& clock, BusyPointer* busy = nullptr)
        : printer_(printer), picker_(picker), prompt_(prompt), clock_(clock), busy_(busy) {}

    // The title becomes title + " - " + now in the general date format (the caller's
    // variable receives it) and names the print job; margins 700 twips left and right,
    // 600 top and bottom. A failed or cancelled print is passed over in silence.
    void printGrid(const TextGrid& grid, QString& title, PrintOrientation orientation);

    // Asks for the file and writes the grid from firstRow on (GridExport). A cancelled
    // dialog writes and deletes nothing; a failed write is told in one message and
    // leaves an existing file as it was. True when the file was written.
    bool exportGridToText(const TextGrid& grid, int firstRow);

private:
    GridPrinter& printer_;
    ExportFilePicker& picker_;
    MessagePrompt& prompt_;
    const Clock& clock_;
    BusyPointer* busy_;
};

} // namespace core

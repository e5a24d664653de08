/*
 * Prints a TextGrid page by page with QPainter. setUp puts the job's name, orientation and margins
 * on the printer, and print asks through the printer dialog. render lays out the shown columns
 * once with layColumns, then draws the caption row and every shown row, starting a new page when
 * the next row would not fit.
 */
#include "core/ui/QtGridPrinter.h"

#include "core/grids/TextGrid.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <vector>

namespace core {

namespace {

// A point is 20 twips, so a 1440-twip margin is 72 points, an inch.
constexpr double kPointsPerTwip = 1.0 / 20.0;
constexpr int kUnsizedColumnChars = 40; // a column that takes "the rest" on screen

// left and width are in printer pixels, measured from the page's painted area.
struct PrintColumn {
    int column;
    int left;
    int width;
    Qt::Alignment align;
};

Qt::Alignment alignmentOf(ColumnAlign align) {
    switch (align) {
    case ColumnAlign::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::Left:
    // Default prints like Left.
    case ColumnAlign::Default:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The shown columns at their screen widths, scaled down to the page when they do not fit.
std::vector<PrintColumn> layColumns(const TextGrid& grid, int pageWidth, int charWidth) {
    std::vector<PrintColumn> columns;
    int total = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const GridColumn spec = grid.column(c);
        if (spec.hidden)
            continue;
        // A column without a width in characters prints as 40 characters wide.
        const int chars = spec.widthChars > 0 ? spec.widthChars : kUnsizedColumnChars;
        columns.push_back({c, 0, chars * charWidth, alignmentOf(spec.align)});
        total += chars * charWidth;
    }
    // Example: a page 1000 pixels wide and columns of 600 and 900 give a total of 1500 and a scale
    // of 2/3, so the columns become 400 and 600, at left 0 and 400. Columns that fit are never
    // widened, and truncation can leave a pixel or so free at the right.
    const double scale = total > pageWidth ? double(pageWidth) / total : 1.0;
    int left = 0;
    for (PrintColumn& column : columns) {
        column.left = left;
        column.width = static_cast<int>(column.width * scale);
        left += column.width;
    }
    return columns;
}

// Takes a 0xRRGGBB value; bits above the low 24 are dropped.
QColor colorOf(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

} // namespace

void QtGridPrinter::setUp(QPrinter& printer, const PrintJob& job) {
    printer.setDocName(job.documentName);
    printer.setPageOrientation(job.orientation == PrintOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    const double leftRight = job.leftRightMarginTwips * kPointsPerTwip;
    const double topBottom = job.topBottomMarginTwips * kPointsPerTwip;
    printer.setPageMargins(QMarginsF(leftRight, topBottom, leftRight, topBottom),
                           QPageLayout::Point);
}

bool QtGridPrinter::print(const TextGrid& grid, const PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, job);
    QPrintDialog dialog(&printer, owner_);
    dialog.setWindowTitle(job.documentName);
    // A cancelled dialog prints nothing and returns false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return render(grid, printer);
}

bool QtGridPrinter::render(const TextGrid& grid, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont font = painter.font();
    font.setPointSizeF(8.5);
    QFont captionFont = font;
    captionFont.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    // The page has the paint rect's size with its origin at 0,0, where the painter starts inside
    // the margins.
    const QRect page(QPoint(0, 0),
                     printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // Rows are 1.3 times the font height, and the text keeps half an average character of padding
    // on each side.
    const int rowHeight = metrics.height() * 13 / 10;
    const int padding = metrics.averageCharWidth() / 2;
    const std::vector<PrintColumn> columns =
        layColumns(grid, page.width(), metrics.averageCharWidth());

    const auto drawRow = [&](int row, int top) {
        for (const PrintColumn& column : columns) {
            const QRect cell(column.left, top, column.width, rowHeight);
            const CellStyle style = grid.cellStyle(row, column.column);
            // The caption row is always filled light grey, whatever its style's background; other
            // cells are filled only when their style gives a background. Every cell gets a grey
            // frame.
            if (row == 0)
                painter.fillRect(cell, QColor(0xE0, 0xE0, 0xE0));
            else if (style.background)
                painter.fillRect(cell, colorOf(*style.background));
            painter.setPen(QColor(0xA0, 0xA0, 0xA0));
            painter.drawRect(cell);
            painter.setPen(style.text ? colorOf(*style.text) : QColor(Qt::black));
            const QRect textArea = cell.adjusted(padding, 0, -padding, 0);
            const QString text =
                metrics.elidedText(grid.text(row, column.column), Qt::ElideRight, textArea.width());
            painter.drawText(textArea, static_cast<int>(column.align), text);
        }
    };

    int top = 0;
    painter.setFont(captionFont);
    drawRow(0, top);
    painter.setFont(font);
    top += rowHeight;
    for (int row = 1; row < grid.rows(); ++row) {
        // Hidden rows take no space.
        if (grid.isRowHidden(row))
            continue;
        // The check comes before a row is drawn, so each new page repeats the caption row at its
        // top; a failing newPage stops printing with false.
        if (top + rowHeight > page.height()) {
            if (!printer.newPage())
                return false;
            top = 0;
            painter.setFont(captionFont);
            drawRow(0, top);
            painter.setFont(font);
            top += rowHeight;
        }
        drawRow(row, top);
        top += rowHeight;
    }
    return painter.end();
}

} // namespace core

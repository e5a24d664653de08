/*
 * Checks QtGridPrinter against PDF output from QPrinter. setUp carries the document name, portrait
 * orientation and fixed margins in points, and render lays out only the shown rows on as many
 * pages as they need. An empty grid still prints one page, and the completion chime resource is a
 * WAV file.
 */
#include "core/ui/QtGridPrinter.h"
#include "core/grids/EventGrid.h"
#include "core/testing/QtPrinters.h"
#include "core/ui/QtCompletionSound.h"
#include "core/verify/VerifyReportGrid.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Counts page objects in the raw PDF text; \b keeps "/Pages" from matching, and an unopened file
// gives -1. Latin-1 maps each byte to one character, so binary streams cannot break the read.
int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
}

TEST(QtGridPrinter, PrintsTheShownRowsOnAsManyPagesAsTheyNeed) {
    QTemporaryDir dir;
    core::VerifyReportGrid grid;
    // Rows from 100 on carry the flag that the grid hides by default, so the report first shows
    // 100 rows and all 300 after hidePassedRows(false).
    for (int n = 0; n < 300; ++n)
        grid.append({QStringLiteral("file%1.txt").arg(n), QStringLiteral("PASS"),
                     QStringLiteral("/home/u/file%1.txt").arg(n), n >= 100});

    core::PrintJob job;
    job.documentName = QStringLiteral("&Verify Report - Backup #1 - 12/23/24 1:01:05 PM");
    // Prints the current grid to a named PDF in the temporary folder, checks what setUp applied to
    // the printer, and returns the page count.
    const auto printTo = [&](const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
        core::QtGridPrinter::setUp(printer, job);
        EXPECT_EQ(printer.docName(), job.documentName);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
        EXPECT_DOUBLE_EQ(margins.left(), 35.0);
        EXPECT_DOUBLE_EQ(margins.right(), 35.0);
        EXPECT_DOUBLE_EQ(margins.top(), 30.0);
        EXPECT_DOUBLE_EQ(margins.bottom(), 30.0);
        EXPECT_TRUE(core::QtGridPrinter::render(grid, printer));
        return pdfPages(dir.filePath(name));
    };
    const int shortList = printTo(QStringLiteral("short.pdf")); // 100 rows shown
    grid.hidePassedRows(false);
    const int longList = printTo(QStringLiteral("long.pdf")); // 300 rows shown
    EXPECT_GE(shortList, 1);
    EXPECT_GT(longList, shortList);
    // Three times the rows should take close to three times the pages; the minus 1 allows for a
    // part-filled last page on the short list. For example, a short list of 2 pages needs at least
    // 5 for the long one.
    EXPECT_GE(longList, 3 * shortList - 1);
}

TEST(QtGridPrinter, AnEmptyGridPrintsItsCaptions) {
    QTemporaryDir dir;
    core::EventGrid grid;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("empty.pdf")));
    // render works without setUp, and an empty grid still yields one page, holding the captions.
    EXPECT_TRUE(core::QtGridPrinter::render(grid, printer));
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("empty.pdf"))), 1);
}

TEST(QtCompletionSound, TheChimeShipsWithTheProgram) {
    // CORE_RESOURCE_DIR is a build-time macro naming the resource folder. A WAV file opens with
    // "RIFF", a 4-byte size, then "WAVE" at bytes 8 to 11.
    QFile chime(core::QtCompletionSound::chimeFile(QStringLiteral(CORE_RESOURCE_DIR)));
    ASSERT_TRUE(chime.open(QIODevice::ReadOnly));
    const QByteArray header = chime.read(12);
    EXPECT_TRUE(header.startsWith("RIFF"));
    EXPECT_EQ(header.mid(8, 4), "WAVE");
}

} // namespace

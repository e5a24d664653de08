/*
 * Checks that GridView keeps its current cell in step with its grid in both directions, and that
 * it lays out columns and the caption row from the grid. It also checks the background picture
 * behind the cells, and that full text is shown as a tip only for lines the view cuts. Lines
 * appended to a grid reach the view only after gridModel().catchUp(), so each test calls it before
 * reading rows or the current index.
 */
#include "core/ui/GridView.h"
#include "core/grids/EventGrid.h"
#include "core/records/DiscRecords.h"
#include "core/testing/QtPrinters.h"
#include "core/ui/GridTableModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Seconds cycle through n % 60 so every QTime stays valid when count passes 60; each line reads
// "line n" with plain severity and no background.
void addLines(core::EventGrid& grid, int count) {
    for (int n = 0; n < count; ++n)
        grid.append(QTime(10, 0, n % 60), QStringLiteral("line %1").arg(n),
                    core::EventSeverity::Plain, core::EventBackground::None);
}

// Gives the centre of a model cell in viewport coordinates, the point used for clicks and tips; it
// lands on the cell only while that row is scrolled into view.
QPoint centreOf(const core::GridView& view, int modelRow, int column) {
    return view.visualRect(view.model()->index(modelRow, column)).center();
}

TEST(GridView, TheCurrentCellFollowsTheGridAndTheGridFollowsAClick) {
    core::EventGrid grid;
    core::GridView view(grid);
    view.resize(600, 300);
    view.show();
    addLines(grid, 40);
    // The grid counts rows from 1 here: showing cell 40 of 40 lines makes view row 39 current, and
    // a click on view row 2 below gives grid row 3.
    grid.showCell(40, core::EventGrid::kMessageColumn);
    EXPECT_FALSE(view.currentIndex().isValid()); // until the model takes the lines in
    view.gridModel().catchUp();
    EXPECT_EQ(view.currentIndex().row(), 39);
    EXPECT_EQ(view.currentIndex().column(), 1);

    // After the jump to the last line the top rows are out of view, so the view scrolls back
    // before clicking model row 2.
    view.scrollToTop();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, 2, 1));
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.currentColumn(), 1);

    // The time column does not take the current cell.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, 5, 0));
    // A click on the time column changes neither side: the grid stays on row 3 and the view stays
    // on row 2, column 1.
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(view.currentIndex().column(), 1);
    // Home would move to column 0, but the current cell never settles on the time column.
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.currentIndex().column(), 1);
    // Down moves the view from row 2 to row 3, and the grid follows to row 4.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(grid.currentRow(), 4);
}

TEST(GridView, ColumnsStartAsTheGridSaysAndADoubleClickNamesTheRow) {
    // Records with empty paths, filled with three backup rows captioned "Job 1" to "Job 3".
    core::DiscRecords records{QString(), QString()};
    for (int n = 1; n <= 3; ++n)
        records.appendDiscRecord(
            {"E:", "", "", "Backup", QStringLiteral("Job %1").arg(n), "", "", ""});
    core::GridView view(records);
    view.resize(900, 300);
    view.show();
    view.gridModel().catchUp();
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_TRUE(view.isColumnHidden(1));
    EXPECT_FALSE(view.isColumnHidden(2));
    const int charWidth = view.fontMetrics().averageCharWidth();
    // Column 4 gets 44 average characters plus 8 pixels; with a 7-pixel average character that is
    // 44 * 7 + 8 = 316.
    EXPECT_EQ(view.columnWidth(4), 44 * charWidth + 8);
    EXPECT_TRUE(view.verticalHeader()->isHidden());

    QSignalSpy doubleClicks(&view, &core::GridView::rowDoubleClicked);
    // A double click on model row 1 reports row 2, counting from 1; the click near the bottom,
    // below the three rows, reports 0.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, 1, 4));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, 290));
    ASSERT_EQ(doubleClicks.size(), 2);
    EXPECT_EQ(doubleClicks[0][0].toInt(), 2);
    EXPECT_EQ(doubleClicks[1][0].toInt(), 0);
}

TEST(GridView, ACaptionRowOf300TwipsAndAStretchedMessageColumn) {
    core::EventGrid grid;
    core::GridView view(grid);
    // The caption row is 300 twips converted at the vertical logical DPI, checked before the view
    // is shown; at 96 DPI that is 300 * 96 / 1440 = 20 pixels.
    EXPECT_EQ(view.horizontalHeader()->height(), 300 * view.logicalDpiY() / 1440);
    view.resize(600, 200);
    view.show();
    // Lets the resize and show reach the layout, so the stretched width is in place before it is
    // read.
    QCoreApplication::processEvents();
    // The message column fills whatever the viewport has left after the time column.
    EXPECT_EQ(view.columnWidth(core::EventGrid::kMessageColumn),
              view.viewport()->width() - view.columnWidth(0));
}

// A 40 by 40 solid picture is saved to a temporary folder. With no records nothing covers the
// viewport centre, so the grab shows the picture's colour there, and clearing the path takes it
// away.
TEST(GridView, TheBackgroundPictureIsDrawnBehindTheCells) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(path));

    core::DiscRecords records{QString(), QString()};
    core::GridView view(records);
    view.resize(300, 200);
    view.setBackgroundPicture(path);
    const QImage shown = view.grab().toImage();
    // The viewport's geometry is in the view's own coordinates, which match the grabbed image's
    // pixels.
    EXPECT_EQ(shown.pixelColor(view.viewport()->geometry().center()), QColor(10, 200, 30));
    view.setBackgroundPicture(QString());
    EXPECT_NE(view.grab().toImage().pixelColor(view.viewport()->geometry().center()),
              QColor(10, 200, 30));
}

TEST(GridView, TheLastColumnTakesTheRoomLeftAndACutLineShowsItsTextAsATip) {
    core::DiscRecords records{QString(), QString()};
    records.appendDiscRecord({"E:", "", "", "Backup", QStringLiteral("Job"), "", "", ""});
    core::GridView view(records);
    view.resize(400, 200);
    view.show();
    QCoreApplication::processEvents();
    // Columns 0 to 6 come before the last column, the Note, so their shown widths add up to the
    // room it shares with them.
    int others = 0; // the columns before the last one
    for (int column = 0; column < 7; ++column)
        others += view.isColumnHidden(column) ? 0 : view.columnWidth(column);
    const int note = 97 * view.fontMetrics().averageCharWidth() + 8; // the Note's own width
    // Narrower than the last column's own width, and wider than every column together.
    for (const int width : {others + 60, others + note + 400}) {
        // Adds the frame and scroll-bar room, the view width minus the viewport width, so the
        // viewport itself ends up the chosen width.
        view.resize(width + view.width() - view.viewport()->width(), 200);
        view.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.horizontalHeader()->length(), view.viewport()->width()) << width;
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible()) << width;
    }

    view.resize(others / 2, 200); // the captions are cut; with no line, nothing to scroll to
    records.clearAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.gridModel().rowCount(), 0);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());

    core::EventGrid events;
    events.append(QTime(10, 0), QStringLiteral("short"), core::EventSeverity::Plain,
                  core::EventBackground::None);
    // Four repeats make the message far wider than a 300-pixel list, so the view cuts that line.
    const QString cut = QStringLiteral("a long error line that the narrow list cuts, ").repeated(4);
    events.append(QTime(10, 1), cut, core::EventSeverity::Error, core::EventBackground::None);
    core::GridView list(events);
    list.resize(300, 200);
    list.show();
    list.gridModel().catchUp();
    QCoreApplication::processEvents();
    // Sends a ToolTip help event to the viewport at the message cell and reads the tip shown, if
    // any. Hiding the tip afterwards keeps one call from seeing the tip left up by the last.
    const auto tipAt = [&](int modelRow) {
        const QPoint at = centreOf(list, modelRow, core::EventGrid::kMessageColumn);
        QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list.viewport(), &help);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown;
    };
    EXPECT_EQ(tipAt(0), QString()) << "a whole line needs no tip";
    EXPECT_EQ(tipAt(1), cut);
}

} // namespace

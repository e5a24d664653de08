// The main window and its dialogs as a user sees them: every page at the smallest
// window size and maximised, with nothing outside the window, clipped, squeezed or on top
// of another widget; the panels that keep their design size keep it, and the lists take
// the room left. With SUITE_SCREENSHOT_DIR set, each page and dialog is saved as a PNG.

#include "LayoutFaults.h"
#include "ProgramFixture.h"
#include "RestoreTreeColumns.h"
#include "RunningProgram.h"

#include "core/ui/TaskPane.h"

#include "job/ui/BackupJobPanel.h"
#include "job/ui/ContentsView.h"
#include "job/ui/JobOptionsTabs.h"
#include "restore/ui/RestoreIndexPanel.h"
#include "restore/ui/RestorePageWidgets.h"
#include "shell/ui/StartPage.h"
#include <QHeaderView>
#include <QLabel>
#include <QScreen>

namespace vorkan2test {
namespace {

using namespace core;
using namespace shell;
using namespace shell::ui;

// Checks the main window and its dialogs as laid out on screen. walkPages drives every page in a
// fixed order (start, the backup steps and option tabs, the restore steps with the widest tree
// rows, erase, schedule), checks each with layoutFaults, saves screenshots and returns the sizes
// that must not follow the window. The main test walks once at the smallest size and once
// maximised and compares the two results. placeIn gives a widget's rectangle in the window's
// coordinates, so widgets with different parents can be compared. Dialogs are inspected from
// inside their own modal loops through NextDialog.
QRect placeIn(const QWidget& window, const QWidget* widget) {
    return {widget->mapTo(&window, QPoint(0, 0)), widget->size()};
}

void expectLaidOut(const QWidget& window, const QString& what) {
    // Pending layout and resize events are handled first, so layoutFaults reads settled geometry;
    // the message names the page and size and puts each fault on its own line.
    QCoreApplication::processEvents();
    const QStringList faults = layoutFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << what.toStdString() << ":\n"
                                  << faults.join(u'\n').toStdString();
}

// The sizes a page keeps whatever the window's size.
struct DesignSizes {
    int taskPaneWidth = 0;
    int backupEventWidth = 0;
    int verifyListHeight = 0;
    int eraseEventWidth = 0;
    int recentHeight = 0;

    // The defaulted comparison covers all five fields, so one EXPECT_EQ of two walks fails if any
    // single design size moved.
    bool operator==(const DesignSizes&) const = default;
};

class WindowLayoutTest : public ProgramTest {
protected:
    // Walks every page at the window's present size; what keeps its design size.
    DesignSizes walkPages(RunningProgram& run, const QString& size) {
        MainWindow& window = run.window();
        DesignSizes design;
        // Each look is named from the page and the size, for example "backup-step1 minimum" in a
        // failure and "backup-step1-minimum" for the screenshot.
        const auto look = [&](const QString& page) {
            expectLaidOut(window, page + u' ' + size);
            saveScreenshot(window, page + u'-' + size);
        };
        // The second walk must also begin on the Start page, which the first leaves through the
        // Start Page button at its end.
        EXPECT_EQ(window.currentPage(), MainPage::Start);
        look(QStringLiteral("start"));
        design.taskPaneWidth = window.startPage()->taskPane()->width();
        design.recentHeight = window.startPage()->recentView()->height();

        run.choose(CommandButton::Action, kTaskBackup);
        look(QStringLiteral("backup-step1"));
        job::ui::JobOptionsTabs* tabs = run.program->backupSteps().panel()->optionsTabs();
        // Tab 0 was already seen as "backup-step1", so the loop starts at 1 and names the tabs
        // from 2.
        for (int tab = 1; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            look(QStringLiteral("backup-step1-tab%1").arg(tab + 1));
        }
        // The first tab is shown again before Next, so the following walk finds the tabs as this
        // one did.
        tabs->setCurrentIndex(0);
        run.click(ActionPage::Backup, &ActionPageView::nextButton);
        look(QStringLiteral("backup-step2"));
        expectStopOverNext(window, ActionPage::Backup);
        ActionListsPanel* backup = window.actionLists(ActionPage::Backup);
        design.backupEventWidth = backup->eventView()->width();
        design.verifyListHeight = backup->errorPanel()->height();
        // QRect::bottom() is inclusive, so a bottom less than the error panel's top means the
        // output list ends strictly above the panel.
        EXPECT_LT(placeIn(window, backup->outputView()).bottom(),
                  placeIn(window, backup->errorPanel()).top());
        run.click(ActionPage::Backup, &ActionPageView::backButton);

        run.choose(CommandButton::Action, kTaskRestore);
        // The wide rows are in the tree before the look, so the column widths checked are those
        // for the widest texts.
        showWideRows(run.program->restorePage());
        look(QStringLiteral("restore-step1"));
        const QStringList columnFaults = restoreColumnFaults(
            *run.program->restoreSteps().panel()->treeView(), run.program->restorePage());
        EXPECT_TRUE(columnFaults.isEmpty()) << "restore tree " << size.toStdString() << ":\n"
                                            << columnFaults.join(u'\n').toStdString();
        run.click(ActionPage::Restore, &ActionPageView::nextButton);
        look(QStringLiteral("restore-step2"));
        expectRestoreOutputPanel(run, false);
        // The flag is set by hand and the panel refitted, which gives the error layout without
        // running a restore.
        run.shellState().restoreErrorsShown = true; // as the restore does when it lists an error
        window.fitRestoreOutputPanel();
        look(QStringLiteral("restore-step2-errors"));
        expectRestoreOutputPanel(run, true);
        run.click(ActionPage::Restore, &ActionPageView::backButton);
        run.click(ActionPage::Restore, &ActionPageView::nextButton); // the summary clears it
        expectRestoreOutputPanel(run, false);

        run.choose(CommandButton::Action, kTaskErase);
        look(QStringLiteral("erase"));
        // Erase's event list width joins the design sizes; it must match between the two walks
        // like the backup ones.
        design.eraseEventWidth = window.actionLists(ActionPage::Erase)->eventView()->width();
        run.choose(CommandButton::Action, kTaskSchedule);
        look(QStringLiteral("schedule"));
        run.click(ActionPage::Erase, &ActionPageView::startPageButton);
        return design;
    }

    // Hides Next and shows Stop by hand, checks that Stop takes exactly Next's rectangle and that
    // the page still lays out cleanly, then puts both buttons back.
    static void expectStopOverNext(MainWindow& window, ActionPage page) {
        ActionPageView* view = window.actionPage(page);
        QPushButton* next = view->nextButton();
        QPushButton* stop = view->stopButton();
        EXPECT_TRUE(next->isVisible());
        EXPECT_FALSE(stop->isVisible());
        const QRect nextPlace = placeIn(window, next);
        // While an action runs, the drivers show Stop in Next's place.
        next->hide();
        stop->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(placeIn(window, stop), nextPlace);
        expectLaidOut(window, QStringLiteral("stop shown"));
        stop->hide();
        next->show();
    }

    // With errors shown, the output list must end above the error panel; without them, the output
    // and event lists share their top and height, side by side.
    static void expectRestoreOutputPanel(RunningProgram& run, bool errorsShown) {
        MainWindow& window = run.window();
        QCoreApplication::processEvents();
        ActionListsPanel* restore = window.actionLists(ActionPage::Restore);
        EXPECT_EQ(restore->errorPanel()->isVisible(), errorsShown);
        const QRect output = placeIn(window, restore->outputView());
        const QRect events = placeIn(window, restore->eventView());
        if (errorsShown) {
            EXPECT_LT(output.bottom(), placeIn(window, restore->errorPanel()).top());
        } else {
            EXPECT_EQ(output.top(), events.top());
            EXPECT_EQ(output.height(), events.height());
        }
    }
};

// One fault of each kind: the 40 px button cannot fit its caption, B (x 100-149, y 10-29) overlaps
// C (x 120-169, y 20-39), and D reaches x 229 and y 109 in a 200 x 100 window. Hidden E covers
// everything yet counts for nothing, so exactly three faults.
TEST(LayoutFaults, SeesWhatIsOutsideOnTopOfAnotherOrSqueezed) {
    QWidget window;
    window.resize(200, 100);
    auto* squeezed = new QPushButton(QStringLiteral("A caption far too long"), &window);
    squeezed->setGeometry(0, 0, 40, 30);
    auto* onTop = new QLabel(QStringLiteral("B"), &window);
    onTop->setGeometry(100, 10, 50, 20);
    auto* under = new QLabel(QStringLiteral("C"), &window);
    under->setGeometry(120, 20, 50, 20);
    auto* outside = new QLabel(QStringLiteral("D"), &window);
    outside->setGeometry(180, 80, 50, 30);
    auto* hidden = new QLabel(QStringLiteral("E"), &window);
    hidden->setGeometry(0, 0, 200, 100);
    hidden->hide();
    window.show();
    const QStringList faults = layoutFaults(window);
    EXPECT_EQ(faults.size(), 3) << faults.join(u'\n').toStdString();
    EXPECT_EQ(faults.filter(QStringLiteral("its text needs")).size(), 1);
    EXPECT_EQ(faults.filter(QStringLiteral("overlaps")).size(), 1);
    EXPECT_EQ(faults.filter(QStringLiteral("outside the window")).size(), 1);
}

TEST_F(WindowLayoutTest, EveryPageAtTheSmallestSizeAndMaximised) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    MainWindow& window = run.window();
    MessageBoxAnswers answers;

    // The window is brought out of the maximised state first; otherwise the resize to the smallest
    // size would not take.
    window.setWindowState(Qt::WindowNoState);
    // 860 x 660 under the normal fonts; larger fonts may ask for more.
    const QSize smallestSize = window.minimumSize();
    if (qEnvironmentVariable("SUITE_FONT_SCALE").toDouble() <= 1) {
        EXPECT_EQ(smallestSize, QSize(860, 660));
    }
    window.resize(smallestSize);
    // The window system applies the resize later, so the test waits for it before the walk.
    ASSERT_TRUE(waitUntil([&] { return window.size() == smallestSize; }, 3000))
        << window.width() << 'x' << window.height();
    const DesignSizes smallest = walkPages(run, QStringLiteral("minimum"));
    EXPECT_EQ(window.size(), smallestSize); // no page asks for more

    window.setWindowState(Qt::WindowMaximized);
    const int screenWidth = window.screen()->availableGeometry().width();
    // Within 40 px of the screen's available width counts as maximised, which leaves room for the
    // frame.
    ASSERT_TRUE(waitUntil([&] { return window.width() > screenWidth - 40; }, 3000));
    const DesignSizes maximised = walkPages(run, QStringLiteral("maximised"));
    EXPECT_EQ(maximised, smallest);
    // Any message box a page raised would be in the collected texts, so none may have come up
    // during either walk.
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
}

TEST_F(WindowLayoutTest, AWideningContentsGridWidensANarrowNameColumnOnce) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    MainWindow& window = run.window();
    window.setWindowState(Qt::WindowNoState);
    window.resize(860, 660);
    ASSERT_TRUE(waitUntil([&] { return window.size() == QSize(860, 660); }, 3000));
    run.choose(CommandButton::Action, kTaskBackup);
    QCoreApplication::processEvents();
    QHeaderView* header = run.program->backupSteps().panel()->contentsView()->horizontalHeader();
    // Name narrowed to 150 px; the other columns' widths are kept to measure what they gain.
    header->resizeSection(0, 150); // the user narrows Name on Disc
    const int size = header->sectionSize(1);
    const int type = header->sectionSize(2);
    // A 20 px wider window must leave the narrowed Name column at 150.
    window.resize(880, 660); // a grid still not wider than 13200 twips
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionSize(0), 150);

    window.setWindowState(Qt::WindowMaximized); // 4200, and 120 more for size and type
    ASSERT_TRUE(waitUntil([&] { return header->sectionSize(0) != 150; }, 3000));
    // Maximised, Name grows once from 150 to 280 and Size and Type each gain 8 px.
    EXPECT_EQ(header->sectionSize(0), 280);
    EXPECT_EQ(header->sectionSize(1), size + 8);
    EXPECT_EQ(header->sectionSize(2), type + 8);
}

TEST_F(WindowLayoutTest, TheDialogsFitTheSmallestScreenAndShowEveryControl) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    const std::pair<QString, std::function<void()>> dialogs[] = {
        {QStringLiteral("default-options"),
         [&] {
             run.choose(CommandButton::Options, kOptionsDefault);
         }},
        {QStringLiteral("about"),
         [&] {
             run.choose(CommandButton::Help, kHelpAbout);
         }},
        {QStringLiteral("notice"),
         [&] {
             run.shell().services.dialogs.runNoticeDialog();
         }},
        {QStringLiteral("item-selector"),
         [&] {
             run.shell().commands.backupMenuChosen(BackupMenuItem::SelectItem);
         }},
        {QStringLiteral("create-item"),
         [&] {
             run.shell().commands.backupMenuChosen(BackupMenuItem::CreateItem);
         }},
        {QStringLiteral("disc-analysis"),
         [&] {
             run.program->backupSteps().estimateInfoButton()->click();
         }},
        {QStringLiteral("device-settings"),
         [&] {
             run.choose(CommandButton::Options, kOptionsDevice);
         }},
        {QStringLiteral("load-disc"),
         [&] {
             run.choose(CommandButton::Action, kTaskErase);
             run.click(ActionPage::Erase, &ActionPageView::nextButton);
         }},
    };
    // Within the main window's smallest size, which grows with the fonts, and the screen.
    const double scale = std::max(1.0, qEnvironmentVariable("SUITE_FONT_SCALE").toDouble());
    const QSize limit =
        (QSize(860, 660) * scale).boundedTo(run.window().screen()->availableGeometry().size());
    for (const auto& [name, open] : dialogs) {
        // The watcher exists before open() runs, so its timer is already polling when the dialog's
        // modal loop starts; the checks run inside that loop, and the dialog is then rejected.
        NextDialog look(
            [&name = name, limit](QDialog& dialog) {
                EXPECT_LE(dialog.width(), limit.width()) << name.toStdString();
                EXPECT_LE(dialog.height(), limit.height()) << name.toStdString();
                expectLaidOut(dialog, name);
                saveScreenshot(dialog, name);
            },
            [](QDialog& dialog) {
                if (qobject_cast<drives::ui::LoadDiscDialog*>(&dialog))
                    return loadDiscListed(dialog);
                return !qobject_cast<drives::ui::DeviceDialog*>(&dialog) ||
                       driveListsFilled(dialog);
            });
        open();
        // open() returns only after the dialog's loop ends, so done is false only if no matching
        // dialog came up.
        EXPECT_TRUE(look.done) << name.toStdString();
    }
    // After all dialogs have closed, no modal flag or running action may be left behind, including
    // by the erase run whose load-disc prompt was rejected.
    EXPECT_FALSE(run.gate().modalDialogOpen);
    EXPECT_FALSE(run.gate().taskInProgress);
}

} // namespace
} // namespace vorkan2test

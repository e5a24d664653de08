/*
 * Drives the backup job panel offscreen through a JobModule built on the fixture's services. It
 * checks what the contents grid shows and refuses, and how the option boxes write into the
 * module's job. Each test starts from the new backup task the fixture class opens, so module.job,
 * not the fixture's own job, is the one on screen. Items enter through module.contents, or through
 * a job file opened by module.commands, and are read back through the view's model, where sorting
 * and the current row also show. Messages go to the fixture's prompt, whose recorded requests and
 * queued answers the tests read and set.
 */
#include "../JobTestFixture.h"

#include "core/files/FileTypeNames.h"
#include "core/program/ProgramWide.h"
#include "core/ui/ShellIcons.h"
#include "job/ContentsTableModel.h"
#include "job/EstimateController.h"
#include "job/JobFile.h"
#include "job/JobModule.h"
#include "job/JobOptionRules.h"
#include "job/RefusedItems.h"
#include "job/ui/BackupJobPanel.h"
#include "job/ui/BackupOptionsStep.h"
#include "job/ui/ContentsLookProxy.h"
#include "job/ui/ContentsView.h"
#include "job/ui/JobOptionsTabs.h"
#include "tests/job/DecoyedRows.h"
#include "tests/support/ScopedWorkingFolder.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

namespace job::ui {
namespace {

// Fixture holding a JobModule and the BackupJobPanel that shows it; the module's job is the one
// every test edits and checks.
class BackupJobPanelTest : public JobTest {
public:
    // The panel gets core::kInvalidNameChars as the characters its name boxes refuse. It is shown
    // at 900 by 600 so that cells have rectangles to click and hover and widgets can take focus.
    // openBackupTask then starts each test on a fresh job named New Backup.
    BackupJobPanelTest() : module(services), panel(module, core::kInvalidNameChars) {
        panel.resize(900, 600);
        panel.show();
        module.commands.openBackupTask(true);
    }

    // The grid whose model every check reads. Row numbers there are rows as shown, so after a
    // header sort row 0 is the first sorted row.
    ContentsView* view() const { return panel.contentsView(); }

    // Index of one cell in the view's model, by row and by a ContentsColumn turned into its column
    // number.
    QModelIndex cell(int row, ContentsColumn column) const {
        return view()->model()->index(row, static_cast<int>(column));
    }

    // Returns the first child button whose text matches exactly, mnemonic ampersand included as in
    // "Move &Up", or nullptr when there is none. The text test is compiled only for kinds derived
    // from QAbstractButton, which every caller here uses.
    template <typename Widget>
    Widget* find(const QString& text) const {
        for (Widget* w : panel.findChildren<Widget*>()) {
            if constexpr (std::is_base_of_v<QAbstractButton, Widget>) {
                if (w->text() == text)
                    return w;
            }
        }
        return nullptr;
    }

    // Appends each name as a File row named on disc as itself, with its source at path(name) in
    // the test folder. No file is made here, so each such row stands for a missing source.
    void addItems(const QStringList& itemNames) {
        for (const QString& name : itemNames)
            module.contents.appendCreatedItem(ItemKind::File, name, path(name));
    }

    // Declared before panel, so it is built first, as the panel's constructor takes it.
    JobModule module;
    BackupJobPanel panel;
};

// real.txt exists and later does not. So only the second row is bold, in its Name and Modified
// cells but not its Type cell, and the row just added is the current one.
TEST_F(BackupJobPanelTest, ShowsTheItemsWithIconsAndMissingSourcesInBold) {
    makeFile(QStringLiteral("real.txt"));
    module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("real.txt"),
                                      path(QStringLiteral("real.txt")));
    module.contents.appendCreatedItem(ItemKind::Folder, QStringLiteral("Later"),
                                      path(QStringLiteral("later")));
    ASSERT_EQ(view()->model()->rowCount(), 2);
    EXPECT_FALSE(cell(0, ContentsColumn::Name).data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_FALSE(cell(1, ContentsColumn::Name).data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_FALSE(cell(0, ContentsColumn::Name).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(cell(1, ContentsColumn::Name).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(cell(1, ContentsColumn::Modified).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cell(1, ContentsColumn::Type).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(view()->currentIndex().row(), 1);
}

// An item on the disc in a drive is looked at on that disc and shows the icon its name and kind
// give it, as a file of this machine shows its own.
TEST_F(BackupJobPanelTest, AnItemOnADiscShowsTheIconOfItsNameAndKind) {
    // Drive E holds a disc with a Docs folder and song.mp3 inside it; the sources below point
    // there.
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    discs.addEntry(u'E', QStringLiteral("\\Docs"), {true, 0});
    discs.addEntry(u'E', QStringLiteral("\\Docs\\song.mp3"), {false, 10});
    module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("song.mp3"),
                                      QStringLiteral("E:\\Docs\\song.mp3"));
    // Added as a File, though the disc holds a folder at that place. The Type cell below shows the
    // folder type name, so what the disc holds is shown, not the kind given.
    module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("Docs"),
                                      QStringLiteral("E:\\Docs"));
    ASSERT_EQ(view()->model()->rowCount(), 2);
    // Picture of a row's Name cell, compared as images since QPixmap has no equality operator.
    const auto icon = [this](int row) {
        return cell(row, ContentsColumn::Name).data(Qt::DecorationRole).value<QPixmap>();
    };
    EXPECT_EQ(icon(0).toImage(),
              core::getShellIconForName(QStringLiteral("song.mp3"), 1).picture.toImage());
    EXPECT_EQ(icon(1).toImage(),
              core::getShellIconForName(QStringLiteral("Docs"), 0).picture.toImage());
    EXPECT_FALSE(icon(0).isNull());
    EXPECT_FALSE(cell(0, ContentsColumn::Name).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(cell(1, ContentsColumn::Type).data(Qt::DisplayRole).toString(),
              core::kFolderTypeName);
}

// An item on a disc, found there or not, is marked in every cell with why it is not backed up;
// an item of this machine, found or not, is not.
TEST_F(BackupJobPanelTest, AnItemOnADiscIsMarkedWithWhyItIsNotBackedUp) {
    // Only x.txt is on the disc; y.txt is named on it but absent.
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    discs.addEntry(u'E', QStringLiteral("\\x.txt"), {false, 10});
    makeFile(QStringLiteral("real.txt"));
    module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("x.txt"),
                                      QStringLiteral("E:\\x.txt"));
    // A lower-case drive letter and a file the disc lacks still count as on the disc, so this row
    // is marked like the first.
    module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("y.txt"),
                                      QStringLiteral("e:\\y.txt"));
    module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("real.txt"),
                                      path(QStringLiteral("real.txt")));
    module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("gone.txt"),
                                      path(QStringLiteral("gone.txt")));
    ASSERT_EQ(view()->model()->rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        // Rows 0 and 1 are the disc rows, and every one of their cells, from 0 to
        // kContentsColumnCount - 1, carries the reason tip and the refused colour. No cell of rows
        // 2 and 3 carries either, gone.txt included.
        const bool onDisc = row < 2;
        for (int column = 0; column < kContentsColumnCount; ++column) {
            const QModelIndex index = view()->model()->index(row, column);
            EXPECT_EQ(index.data(Qt::ToolTipRole).toString(),
                      onDisc ? kItemOnDiscReason : QString())
                << row << " " << column;
            EXPECT_EQ(index.data(Qt::ForegroundRole).value<QBrush>().color() == kRefusedItemColour,
                      onDisc)
                << row << " " << column;
        }
    }
}

// Counts the times the disc analysis is asked to open, so a test can see that an estimate never
// got that far.
class NoDiscAnalysis final : public DiscAnalysisOpener {
public:
    void openDiscAnalysis() override { ++opened; }
    int opened = 0;
};

// A job file from another machine or edited by hand: rows whose sources are no full path of
// this machine, and "E:/x.txt", a place on a disc, each with a decoy of its name in the working
// folder. The grid keeps each row as its text, shows nothing of the decoy, marks every cell in
// dark red with the reason as its tip (the tip the user sees over the cell), the estimate
// refuses naming each of them, and the job written again holds them unchanged. The item of
// this machine beside them is not marked.
TEST_F(BackupJobPanelTest, ARowThatIsNoFullPathIsKeptMarkedWithWhyAndRefused) {
    // The decoys go in a folder made current for the test, so a source such as x.txt, read against
    // the working folder, would find a real file. The empty size cells below show the grid does
    // not report one.
    const QString cwd = makeFolder(QStringLiteral("cwd"));
    jobtest::makeDecoys(cwd);
    const testsupport::ScopedWorkingFolder working(cwd);
    // The rows as they will be written: each decoyed source with its kind and name, and folders
    // with their include box checked so the reread can show the box kept.
    std::vector<ContentsRow> stored;
    for (const jobtest::DecoyedRow& decoyed : jobtest::decoyedRows()) {
        ContentsRow row;
        row.kind = decoyed.kind;
        row.nameOnDisc = decoyed.name;
        row.sourcePath = decoyed.source;
        if (decoyed.kind == ItemKind::Folder)
            row.includeSubfolders = core::CellCheck::Checked;
        stored.push_back(row);
    }
    // The one row of this machine, added last, so its row number is rows - 1 below.
    ContentsRow real;
    real.nameOnDisc = QStringLiteral("real.txt");
    real.sourcePath = makeFile(QStringLiteral("real.txt"));
    stored.push_back(real);
    JobOptions options = module.job.options();
    options.jobName = QStringLiteral("Elsewhere");
    const QString file = path(QStringLiteral("Elsewhere.jbf"));
    // Written straight to a job file and then opened through the module's commands, so the rows
    // arrive as loaded from a file, not as added.
    ASSERT_TRUE(JobFile::write(file, context.appTitle(), options, stored));

    module.commands.openJobFile(file);
    const int rows = static_cast<int>(stored.size());
    ASSERT_EQ(view()->model()->rowCount(), rows);
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(stored[static_cast<std::size_t>(row)].sourcePath.toStdString());
        const bool isReal = row == rows - 1;
        // A refused row's reason depends on whether its decoyed source was on a disc:
        // kItemOnDiscReason for those, kItemWithoutPlaceReason for the rest, and none for the real
        // row.
        const QString reason = isReal
                                   ? QString()
                                   : (jobtest::decoyedRows()[static_cast<std::size_t>(row)].onDisc
                                          ? kItemOnDiscReason
                                          : kItemWithoutPlaceReason);
        // The source cell keeps the stored text exactly, even the empty one. A refused row shows
        // an empty size and kNotExisting as its date, while the real row shows neither.
        EXPECT_EQ(cell(row, ContentsColumn::SourcePath).data().toString(),
                  stored[static_cast<std::size_t>(row)].sourcePath);
        EXPECT_EQ(cell(row, ContentsColumn::Size).data().toString().isEmpty(), !isReal);
        EXPECT_EQ(cell(row, ContentsColumn::Modified).data().toString() == kNotExisting, !isReal);
        for (int column = 0; column < kContentsColumnCount; ++column) {
            const QModelIndex index = view()->model()->index(row, column);
            EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), reason) << column;
            EXPECT_EQ(index.data(Qt::ForegroundRole).value<QBrush>().color() == kRefusedItemColour,
                      !isReal)
                << column;
        }
        // A ToolTip help event at the Name cell's centre, in viewport and global coordinates, as
        // the viewport gets when the mouse rests there.
        const QRect rect = view()->visualRect(cell(row, ContentsColumn::Name));
        QHelpEvent hover(QEvent::ToolTip, rect.center(),
                         view()->viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(view()->viewport(), &hover);
        // A tip that goes fades out first.
        for (int wait = 0; reason.isEmpty() && QToolTip::isVisible() && wait < 100; ++wait)
            QTest::qWait(20);
        // The tip shown must be the reason. For the real row no tip may stay after waiting up to
        // 100 steps of 20 ms, two seconds, for the previous row's tip to go.
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), reason);
    }

    NoDiscAnalysis analysis;
    // The refused rows stop the estimate with a single message before any disc analysis opens.
    EstimateController(module, analysis).estimateJob();
    ASSERT_EQ(prompt.requests().size(), 1u);
    // Disc rows come first in the message, unquoted. Then each source without a place follows,
    // quoted on its own line in row order, the empty one as two quotes.
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("This item is on a disc in a drive, which a backup cannot read "
                             "from:\nE:/x.txt\n"
                             "Add the folder where the system mounts the disc instead.\n\n"
                             "The source paths of these items are not full paths of this "
                             "machine, so a backup cannot tell which files or folders they "
                             "name:\n"
                             "\"E:x.txt\"\n\"x.txt\"\n\"sub/x.txt\"\n\"./x.txt\"\n"
                             "\"\\\\server\\share\\x.txt\"\n\"sub\"\n\"\"\n"
                             "Add the items by their full paths instead, beginning with \"/\"."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Estimate Disc Required"));
    EXPECT_TRUE(adding.opened.isEmpty()) << "the planner never ran";
    EXPECT_EQ(analysis.opened, 0);

    const QString again = path(QStringLiteral("again.jbf"));
    // Written again through the module and read back, the rows keep their order, sources, kinds
    // and include boxes exactly as stored.
    ASSERT_TRUE(module.commands.writeJobFile(again));
    const JobFileRead reread = JobFile::read(again, context.appTitle(), core::kInvalidNameChars);
    ASSERT_EQ(reread.status, JobFileStatus::Loaded);
    ASSERT_EQ(reread.job.rows.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(stored[i].sourcePath.toStdString());
        EXPECT_EQ(reread.job.rows[i].sourcePath, stored[i].sourcePath);
        EXPECT_EQ(reread.job.rows[i].kind, stored[i].kind);
        EXPECT_EQ(reread.job.rows[i].includeSubfolders, stored[i].includeSubfolders);
    }
}

// Clicking row 0 makes it current in module.job. At the top row Move Up is off and Move Down is
// on.
TEST_F(BackupJobPanelTest, TheCurrentRowFollowsClicksAndCommands) {
    addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const QRect rect = view()->visualRect(cell(0, ContentsColumn::SourcePath));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(job.contents().current(), -1); // the fixture's own job is not shown
    EXPECT_EQ(module.job.contents().current(), 0);
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("Move &Up"))->isEnabled());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("Move Do&wn"))->isEnabled());

    // Moving a down puts it at row 1, and the grid's current index follows it there.
    module.contents.moveDown();
    EXPECT_EQ(view()->currentIndex().row(), 1);
    EXPECT_EQ(view()->currentIndex().data().toString(), QStringLiteral("a"));
}

TEST_F(BackupJobPanelTest, RenamingInTheGridRefusesInvalidCharactersAndDuplicates) {
    // The last row added, second, is current. The changed flag is cleared so that only the rename
    // can set it.
    addItems({QStringLiteral("first"), QStringLiteral("second")});
    module.job.setJobChangedFlag(false);
    view()->setFocus();
    // Opens an editor on the current row's Name cell, with the cursor at the start and the length
    // limit kNameOnDiscMaxLength.
    view()->startRename();
    auto* editor = qobject_cast<QLineEdit*>(view()->indexWidget(cell(1, ContentsColumn::Name)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cursorPosition(), 0);
    EXPECT_EQ(editor->maxLength(), kNameOnDiscMaxLength);
    editor->selectAll();
    // The '/' and ':' keys are refused as typed, leaving newname.
    QTest::keyClicks(editor, QStringLiteral("new/na:me"));
    EXPECT_EQ(editor->text(), QStringLiteral("newname"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the edit ends after the key
    EXPECT_EQ(module.job.contents().row(1).nameOnDisc, QStringLiteral("newname"));
    EXPECT_TRUE(module.job.jobChanged());

    // The duplicate message is answered OK ahead of time. FIRST matches first apart from case, so
    // the rename is refused and newname stays.
    prompt.answerNext(core::MessageAnswer::Ok);
    view()->startRename();
    editor = qobject_cast<QLineEdit*>(view()->indexWidget(cell(1, ContentsColumn::Name)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("FIRST"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents(); // the edit ends after the key
    EXPECT_EQ(module.job.contents().row(1).nameOnDisc, QStringLiteral("newname"));
    ASSERT_FALSE(prompt.requests().empty());
    EXPECT_EQ(prompt.requests().back().text, QStringLiteral("Name duplicated!"));
    QApplication::processEvents(); // the editor opens again
    EXPECT_NE(view()->indexWidget(cell(1, ContentsColumn::Name)), nullptr);
}

// With no rows, Delete asks nothing. With one row it asks once, and the queued Yes removes the
// row.
TEST_F(BackupJobPanelTest, TheDeleteKeyAsksOnlyWhileDeletingIsEnabled) {
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_TRUE(prompt.requests().empty());
    addItems({QStringLiteral("a")});
    prompt.answerNext(core::MessageAnswer::Yes);
    QTest::keyClick(view(), Qt::Key_Delete);
    EXPECT_EQ(prompt.requests().size(), 1u);
    EXPECT_TRUE(module.job.contents().isEmpty());
}

// Unchecking the folder row's include box through the view's model writes Unchecked into the job
// row and marks the job changed, the flag having been cleared just before.
TEST_F(BackupJobPanelTest, TheIncludeBoxMarksTheJobChanged) {
    module.contents.appendCreatedItem(ItemKind::Folder, QStringLiteral("F"), path("f"));
    module.job.setJobChangedFlag(false);
    const QModelIndex box = cell(0, ContentsColumn::IncludeSubfolders);
    EXPECT_TRUE(view()->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(module.job.contents().row(0).includeSubfolders, core::CellCheck::Unchecked);
    EXPECT_TRUE(module.job.jobChanged());
}

// The first click on the Name header sorts b, c, a ascending, so a leads. A second click on the
// same header reverses to descending, so c leads.
TEST_F(BackupJobPanelTest, HeaderClicksSortAndReverse) {
    addItems({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")});
    const int name = static_cast<int>(ContentsColumn::Name);
    emit view()->horizontalHeader()->sectionClicked(name);
    EXPECT_EQ(cell(0, ContentsColumn::Name).data().toString(), QStringLiteral("a"));
    emit view()->horizontalHeader()->sectionClicked(name);
    EXPECT_EQ(cell(0, ContentsColumn::Name).data().toString(), QStringLiteral("c"));
    EXPECT_EQ(view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// The box starts with the new job's name and the length limit kJobNameMaxLength. The '.' and '|'
// keys are refused, and each keystroke copies the text into jobName and marks the job changed.
TEST_F(BackupJobPanelTest, TheJobNameBoxRefusesInvalidKeysAndMarksTheJob) {
    QLineEdit* name = panel.jobNameBox();
    EXPECT_EQ(name->text(), QStringLiteral("New Backup"));
    EXPECT_EQ(name->maxLength(), kJobNameMaxLength);
    module.job.setJobChangedFlag(false);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("We.ek|ly"));
    EXPECT_EQ(name->text(), QStringLiteral("Weekly"));
    EXPECT_EQ(module.job.options().jobName, QStringLiteral("Weekly"));
    EXPECT_TRUE(module.job.jobChanged());
}

TEST_F(BackupJobPanelTest, TheJobNameBoxDropsPastedInvalidCharacters) {
    QLineEdit* name = panel.jobNameBox();
    name->setFocus();
    // A paste goes through insert, past the key filter.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Disk /2024"), QStringLiteral("Disk 2024")},
        {QStringLiteral("a:b"), QStringLiteral("ab")},
        {QStringLiteral("x\\y*"), QStringLiteral("xy")},
        {QStringLiteral("line\nbreak"), QStringLiteral("linebreak")},
        {QStringLiteral("Fine name"), QStringLiteral("Fine name")},
    };
    // Each paste replaces the whole text. Refused characters, among them '/', ':', '\', '*' and a
    // line break, are dropped, the cursor ends after the kept text, and jobName holds it. A plain
    // name passes unchanged.
    for (const auto& [pasted, kept] : cases) {
        name->selectAll();
        name->insert(pasted);
        EXPECT_EQ(name->text(), kept) << pasted.toStdString();
        EXPECT_EQ(name->cursorPosition(), kept.size()) << pasted.toStdString();
        EXPECT_EQ(module.job.options().jobName, kept) << pasted.toStdString();
    }
}

TEST_F(BackupJobPanelTest, TheDateBoxFollowsItsRules) {
    // Options tab 1 holds the date box, its first check box, and the day count box.
    JobOptionsTabs* tabs = panel.optionsTabs();
    tabs->setCurrentIndex(1);
    auto* date = tabs->widget(1)->findChildren<QCheckBox*>().first();
    auto* days = tabs->widget(1)->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    // When the day box is not a direct child of the tab page, it is found among all the page's
    // line edits by its limit kDayBoxMaxLength; the last match wins.
    if (!days) {
        for (QLineEdit* edit : tabs->widget(1)->findChildren<QLineEdit*>())
            if (edit->maxLength() == kDayBoxMaxLength)
                days = edit;
    }
    ASSERT_NE(days, nullptr);
    // The day box is off until the date box is checked, which fills in 90. Typing 45x keeps 45 and
    // sets dateFilterDays, and unchecking puts back 0 and turns the box off.
    EXPECT_FALSE(days->isEnabled());
    date->click();
    EXPECT_TRUE(days->isEnabled());
    EXPECT_EQ(days->text(), QStringLiteral("90"));
    days->selectAll();
    QTest::keyClicks(days, QStringLiteral("45x"));
    EXPECT_EQ(days->text(), QStringLiteral("45"));
    EXPECT_EQ(module.job.options().dateFilterDays, 45);
    date->click();
    EXPECT_EQ(days->text(), QStringLiteral("0"));
    EXPECT_FALSE(days->isEnabled());
}

TEST_F(BackupJobPanelTest, TheFilterBoxesFollowTheirRules) {
    JobOptionsTabs* tabs = panel.optionsTabs();
    tabs->setCurrentIndex(1);
    // The two combo boxes of tab 1 in child order: include first, exclude second.
    const QList<QComboBox*> combos = tabs->widget(1)->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    QComboBox* include = combos[0];
    QComboBox* exclude = combos[1];
    EXPECT_EQ(include->currentText(), QStringLiteral("*"));
    include->lineEdit()->setFocus();
    include->lineEdit()->selectAll();
    // Erasing the whole include filter leaves *, so that filter is never empty.
    QTest::keyClick(include->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(include->currentText(), QStringLiteral("*"));

    exclude->lineEdit()->setFocus();
    QTest::keyClicks(exclude->lineEdit(), QStringLiteral("*"));
    EXPECT_EQ(module.job.options().excludeFilter, QStringLiteral("*"));
    // The exclude filter takes * while typing, but on leaving the box it is cleared, both in the
    // box and in the options.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(exclude->lineEdit(), &leave);
    EXPECT_EQ(exclude->currentText(), QString());
    EXPECT_EQ(module.job.options().excludeFilter, QString());
}

TEST_F(BackupJobPanelTest, TheSplitChoiceRenamesItsTab) {
    JobOptionsTabs* tabs = panel.optionsTabs();
    // Found by their full texts. The tab 2 title follows the choice, and choosing off clears
    // splitAndSpan.
    auto* on = find<QRadioButton>(QStringLiteral(
        "If a file is larger than the disc space remaining, put it on next disc, or split it "
        "and span across discs when:"));
    auto* off = find<QRadioButton>(QStringLiteral("Don't split any file if possible"));
    ASSERT_TRUE(on && off);
    on->click();
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Split-and-Span = ON"));
    off->click();
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Split-and-Span = OFF"));
    EXPECT_FALSE(module.job.options().splitAndSpan);
}

TEST_F(BackupJobPanelTest, ChoosingACdNeverChecksTheRecordersAndADvdDoes) {
    // Cleared so that only the checks made by the choices below are counted.
    drives.calls.clear();
    QComboBox* disc = panel.optionsTabs()->widget(0)->findChildren<QComboBox*>().first();
    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would. Item
    // 0 makes no loud recorder check, while item 2 makes one and sets DvdPlusRDl.
    disc->setCurrentIndex(0);
    emit disc->activated(0);
    EXPECT_EQ(drives.loudChecks(), 0);
    disc->setCurrentIndex(2);
    emit disc->activated(2);
    EXPECT_EQ(drives.loudChecks(), 1);
    EXPECT_EQ(module.job.options().discType, DiscType::DvdPlusRDl);
}

TEST_F(BackupJobPanelTest, TheOptionsStepShowsAndChangesItsTwoOptions) {
    // The step is built alone over the module's job and editor. Its check box mirrors skipError
    // before and after a click, and the UDF 1.50 button sets fileSystem.
    BackupOptionsStep step(module.job, module.editor);
    auto* skip = step.findChild<QCheckBox*>();
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->isChecked(), module.job.options().skipError);
    skip->click();
    EXPECT_EQ(skip->isChecked(), module.job.options().skipError);
    QRadioButton* udf = nullptr;
    for (QRadioButton* radio : step.findChildren<QRadioButton*>())
        if (radio->text() == QStringLiteral("UDF 1.50"))
            udf = radio;
    ASSERT_NE(udf, nullptr);
    udf->click();
    EXPECT_EQ(module.job.options().fileSystem, FileSystemChoice::Udf150);
}

TEST_F(BackupJobPanelTest, AnOpenedJobShowsItsOptions) {
    // The job is saved with its options to Shown.jbf, the dialog's queued answer. A new task then
    // resets the name box before the file is opened again.
    addItems({QStringLiteral("a")});
    module.editor.setDiscType(DiscType::Cd700);
    module.editor.setSplitAndSpan(true);
    module.editor.setIncludeFilter(QStringLiteral("*.doc"));
    dialogs.answers << path(QStringLiteral("Shown.jbf"));
    ASSERT_TRUE(module.commands.saveJobCommand());
    module.commands.openBackupTask(true);
    EXPECT_EQ(panel.jobNameBox()->text(), QStringLiteral("New Backup"));
    module.commands.openJobFile(path(QStringLiteral("Shown.jbf")));
    // Opening restores the name from the file, the split tab title, the disc type and the row, and
    // leaves no override cursor set.
    EXPECT_EQ(panel.jobNameBox()->text(), QStringLiteral("Shown"));
    EXPECT_EQ(panel.optionsTabs()->tabText(2), QStringLiteral("Split-and-Span = ON"));
    EXPECT_EQ(panel.optionsTabs()->widget(0)->findChildren<QComboBox*>().first()->currentText(),
              QStringLiteral("CD 700MB"));
    EXPECT_EQ(view()->model()->rowCount(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace job::ui

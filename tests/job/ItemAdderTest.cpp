// Adding the item selector's ticked items and dropped paths: the order of the limit, name,
// duplicate and stop tests, what each leaves ticked, and the kind of each new row.

#include "JobTestFixture.h"

#include "core/program/ActionRun.h"
#include "core/testing/RecordingEventLog.h"
#include "job/ItemAdder.h"
#include "job/testing/FakeTickableList.h"
#include "job/testing/RecordingProgress.h"
#include "tests/job/DecoyedRows.h"
#include "tests/support/ScopedWorkingFolder.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace job {
namespace {

// The viewRequested hook lets a test press stop at the moment the adder asks the view to scroll to
// a row. The duplicate tests show that this happens when a duplicate's existing row is shown.
class ItemAdderTest : public JobTest {
public:
    ItemAdderTest() {
        // Starts with the estimate indicator shown, so tests can see the adder hide it.
        job.showEstimateIndicator(true);
        QObject::connect(&job, &BackupJob::viewRequested, [this](JobViewRequest request, int) {
            if (request == JobViewRequest::ScrollToRow && stopOnSelect)
                addRun.requestStop();
        });
    }

    // Returns the nameOnDisc of each contents row, in grid order.
    QStringList names() const {
        QStringList out;
        for (const ContentsRow& row : job.contents().rows())
            out << row.nameOnDisc;
        return out;
    }

    // Ticked items for existing files and folders under the temporary folder.
    FakeTickableList ticked(const QStringList& relatives) {
        FakeTickableList list;
        for (const QString& relative : relatives) {
            const bool folder = relative.endsWith(u'/');
            // A trailing slash marks a folder; it is chopped before the folder is made, and the
            // item is listed with the created path and its folder flag.
            const QString made = folder ? makeFolder(relative.chopped(1)) : makeFile(relative);
            list.items.push_back({made, folder});
        }
        return list;
    }

    // Item rows whose sources do not exist, for the limit.
    void fillContents(int rows) {
        // Rows are replaced in one step without the adder's checks, so up to 10,000 can be set
        // quickly. Their names are "0" to "rows-1".
        std::vector<ContentsRow> filled(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i)
            filled[static_cast<std::size_t>(i)].nameOnDisc = QString::number(i);
        job.contents().replaceAll(std::move(filled));
    }

    ItemAdder adder{services, job};
    core::RecordingEventLog runLog;
    core::ActionRun addRun{runLog}; // the add-data window's
    RecordingProgress progress;
    // When true, the hook above requests stop on the next ScrollToRow request.
    bool stopOnSelect = false;
};

// The single item has false as its third field, so nothing is ticked or added. The job is still
// marked changed, the indicator is hidden and the step is finished, with no prompt and no progress
// entry.
TEST_F(ItemAdderTest, NothingTickedStillMarksTheJobAndEndsTheStep) {
    FakeTickableList list({{path(QStringLiteral("a")), false, false}});
    adder.addTickedItems(addRun, list, progress);
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_TRUE(job.jobChanged());
    EXPECT_FALSE(job.estimateIndicatorShown());
    EXPECT_TRUE(addRun.step().done);
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_TRUE(progress.items.empty());
}

// Each added item is unticked and can no longer be ticked, while the unticked skipped.txt stays
// tickable. The folder row includes subfolders, the current row is the last added, and progress
// receives each source path in order.
TEST_F(ItemAdderTest, AddedItemsCanNoLongerBeTickedAndRowsFollowTheirSources) {
    FakeTickableList list = ticked({QStringLiteral("docs/"), QStringLiteral("a.txt")});
    list.items.push_back({path(QStringLiteral("skipped.txt")), false, false});
    adder.addTickedItems(addRun, list, progress);
    EXPECT_EQ(names(), (QStringList{"docs", "a.txt"}));
    EXPECT_EQ(job.contents().row(0).kind, ItemKind::Folder);
    EXPECT_TRUE(job.contents().row(0).includesSubfolders());
    EXPECT_EQ(job.contents().row(1).kind, ItemKind::File);
    EXPECT_EQ(job.contents().row(1).sourcePath, path(QStringLiteral("a.txt")));
    EXPECT_EQ(job.contents().current(), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(list.isTicked(i));
        EXPECT_FALSE(list.canBeTicked(i));
    }
    EXPECT_TRUE(list.canBeTicked(2));
    EXPECT_EQ(progress.items,
              (std::vector<std::string>{path(QStringLiteral("docs")).toStdString(),
                                        path(QStringLiteral("a.txt")).toStdString()}));
    EXPECT_TRUE(addRun.step().done);
}

// With 9,999 rows, x.txt fits and y.txt is refused; with 10,000 rows, the first item is refused.
// Either way one warning is shown, stop is requested, and the refused item and every item after it
// stay ticked and tickable.
TEST_F(ItemAdderTest, TheGridTakesTenThousandItemsAndTheRestStayTicked) {
    struct Case {
        int present;
        int added;
    };
    for (const Case c : {Case{9'999, 1}, Case{10'000, 0}}) {
        fillContents(c.present);
        // The previous case requested stop and recorded a prompt, so both are reset before the
        // next case.
        addRun.clearStop();
        prompt = core::ScriptedMessagePrompt();
        FakeTickableList list = ticked({QStringLiteral("x.txt"), QStringLiteral("y.txt")});
        adder.addTickedItems(addRun, list, progress);
        EXPECT_EQ(job.contents().count(), c.present + c.added) << c.present;
        EXPECT_EQ(list.tickedPaths().size(), 2 - c.added) << c.present;
        EXPECT_TRUE(list.canBeTicked(c.added)) << c.present; // the refused one
        ASSERT_EQ(prompt.requests().size(), 1u);
        EXPECT_EQ(prompt.requests()[0].text,
                  QStringLiteral("Backup data contents has exceeded maximum 10,000 items "
                                 "limitation."));
        EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Stop Adding"));
        EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Exclamation);
        EXPECT_TRUE(addRun.stopRequested());
        EXPECT_TRUE(addRun.step().done);
    }
}

// Names are compared case-sensitively, so one/notes.txt joins the existing Notes.txt. The second
// a.txt and the exact Notes.txt are each refused after an Ok. Every item ends unticked, the
// refused ones too.
TEST_F(ItemAdderTest, DuplicateNamesAreComparedExactlyAndTheSecondOfABatchIsRefused) {
    contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("Notes.txt"),
                                       path(QStringLiteral("old/Notes.txt")));
    FakeTickableList list = ticked({QStringLiteral("one/notes.txt"), QStringLiteral("two/a.txt"),
                                    QStringLiteral("three/a.txt"), QStringLiteral("Notes.txt"),
                                    QStringLiteral("b.txt")});
    prompt.answerNext(core::MessageAnswer::Ok);
    prompt.answerNext(core::MessageAnswer::Ok);
    adder.addTickedItems(addRun, list, progress);
    EXPECT_EQ(names(), (QStringList{"Notes.txt", "notes.txt", "a.txt", "b.txt"}));
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("a.txt\nItem name duplicated. It will be excluded."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.requests()[0].buttons, core::MessageButtons::OkCancel);
    EXPECT_EQ(prompt.requests()[1].text,
              QStringLiteral("Notes.txt\nItem name duplicated. It will be excluded."));
    EXPECT_TRUE(list.tickedPaths().isEmpty());
}

// Cancel on the second x.txt ends the run: y.txt is never reached and stays ticked. The current
// row is the first x.txt, selected to show the duplicate.
TEST_F(ItemAdderTest, CancelOnADuplicateEndsAddingAndLeavesTheRestTicked) {
    FakeTickableList list =
        ticked({QStringLiteral("a/x.txt"), QStringLiteral("b/x.txt"), QStringLiteral("y.txt")});
    prompt.answerNext(core::MessageAnswer::Cancel);
    adder.addTickedItems(addRun, list, progress);
    EXPECT_EQ(names(), QStringList{"x.txt"});
    EXPECT_EQ(list.tickedPaths(), QStringList{path(QStringLiteral("y.txt"))});
    EXPECT_EQ(job.contents().current(), 0); // the duplicate's row was shown
    EXPECT_TRUE(addRun.step().done);
}

// A missing path, a backslash, a tab and a name that is not valid UTF-8 each get the same
// Unsupported Format message with the path after a newline. Only fine.txt is added.
TEST_F(ItemAdderTest, NamesTheIndexCannotHoldAreReportedAndSkipped) {
    const QString missing = path(QStringLiteral("gone.txt"));
    const QString backslash = makeFile(QStringLiteral("a\\b.txt"));
    const QString tab = makeFile(QStringLiteral("tab\there.txt"));
    // A name that is not UTF-8 cannot even be named by the list's text.
    const QByteArray raw = QFile::encodeName(dir.path()) + "/bad\xff.txt";
    // creat makes the empty file through the raw bytes; closing it must return 0.
    ASSERT_EQ(::close(::creat(raw.constData(), 0644)), 0);
    // The list gets Qt's decoded form of those bytes, which the adder must reject.
    const QString notUtf8 = QFile::decodeName(raw);
    FakeTickableList list(
        {{missing}, {backslash}, {tab}, {notUtf8}, {makeFile(QStringLiteral("fine.txt"))}});
    adder.addTickedItems(addRun, list, progress);
    ::unlink(raw.constData()); // the temporary folder cannot name it to remove it
    EXPECT_EQ(names(), QStringList{"fine.txt"});
    ASSERT_EQ(prompt.requests().size(), 4u);
    const QStringList paths{missing, backslash, tab, notUtf8};
    for (std::size_t i = 0; i < 4; ++i) {
        const core::MessageRequest& asked = prompt.requests()[i];
        EXPECT_EQ(asked.text, QStringLiteral("Item name contains unsupported unicode character. "
                                             "It will be excluded.\n") +
                                  paths[static_cast<qsizetype>(i)]);
        EXPECT_EQ(asked.title, QStringLiteral("Unsupported Format"));
        EXPECT_EQ(asked.buttons, core::MessageButtons::Ok);
        EXPECT_EQ(asked.icon, core::MessageIcon::Critical);
    }
    EXPECT_TRUE(list.tickedPaths().isEmpty()); // each was looked at and let go
}

// The root has no name to stand on the disc and is told so, ticked or dropped; a mount point's
// root is a folder with a name of its own and is added.
TEST_F(ItemAdderTest, TheRootIsRefusedForHavingNoNameAndAMountPointIsAdded) {
    // /proc is used as a mount point, and the assertion checks that it is a directory. The row
    // takes its last component, "proc", as its name.
    const QString mountPoint = QStringLiteral("/proc");
    ASSERT_TRUE(QFileInfo(mountPoint).isDir());
    FakeTickableList list({{QStringLiteral("/"), true}, {mountPoint, true}});
    adder.addTickedItems(addRun, list, progress);
    // A dropped "//" also names the root and gets the same refusal, which makes two messages in
    // all.
    adder.addDroppedPaths(addRun, {QStringLiteral("//")}, progress);
    EXPECT_EQ(names(), QStringList{"proc"});
    ASSERT_EQ(prompt.requests().size(), 2u);
    const QStringList paths{QStringLiteral("/"), QStringLiteral("//")};
    for (std::size_t i = 0; i < 2; ++i) {
        const core::MessageRequest& asked = prompt.requests()[i];
        EXPECT_EQ(asked.text,
                  QStringLiteral("Item is a root folder, which has no name of its own to stand on "
                                 "the backup disc. It will be excluded; add the folders and files "
                                 "inside it instead.\n") +
                      paths[static_cast<qsizetype>(i)]);
        EXPECT_EQ(asked.title, QStringLiteral("Unsupported Item"));
        EXPECT_EQ(asked.buttons, core::MessageButtons::Ok);
        EXPECT_EQ(asked.icon, core::MessageIcon::Critical);
    }
}

TEST_F(ItemAdderTest, StopEndsAddingAtItsStopTests) {
    // Stop pressed while the path was shown: the item was let go, nothing added.
    FakeTickableList list = ticked({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    // onPass fires while the adder shows a path, so stop arrives before a.txt is added, and b.txt
    // is never looked at.
    progress.onPass = [this](int) {
        addRun.requestStop();
    };
    adder.addTickedItems(addRun, list, progress);
    EXPECT_TRUE(job.contents().isEmpty());
    EXPECT_EQ(list.tickedPaths(), QStringList{path(QStringLiteral("b.txt"))});
    EXPECT_TRUE(addRun.step().done);

    // Stop pressed while the duplicate was shown: no question, nothing more.
    progress.onPass = nullptr;
    // The second part starts from a cleared stop, with c.txt already present so that the first
    // ticked item is a duplicate.
    addRun.clearStop();
    contentsCommands.appendCreatedItem(ItemKind::File, QStringLiteral("c.txt"), path("old/c.txt"));
    FakeTickableList more = ticked({QStringLiteral("c.txt"), QStringLiteral("d.txt")});
    // Stop arrives when the duplicate's row is scrolled to, which is before any question, so no
    // prompt is recorded and d.txt stays ticked.
    stopOnSelect = true;
    adder.addTickedItems(addRun, more, progress);
    EXPECT_EQ(names(), QStringList{"c.txt"});
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(more.tickedPaths(), QStringList{path(QStringLiteral("d.txt"))});
}

// Dropped paths carry no folder flag, so the kind is read from disk. The folder and a symlink to
// it are folders, and the empty file is a file. The missing path gets one Unsupported Format
// message and is skipped.
TEST_F(ItemAdderTest, DroppedPathsTakeTheirKindFromTheFileSystem) {
    const QString folder = makeFolder(QStringLiteral("tree/folder"));
    const QString empty = makeFile(QStringLiteral("tree/empty.txt"), QByteArray());
    const QString link = path(QStringLiteral("tree/link"));
    ASSERT_TRUE(QFile::link(folder, link));
    const QString notThere = path(QStringLiteral("tree/gone"));
    adder.addDroppedPaths(addRun, {folder, empty, link, notThere}, progress);
    ASSERT_EQ(names(), (QStringList{"folder", "empty.txt", "link"}));
    EXPECT_EQ(job.contents().row(0).kind, ItemKind::Folder);
    EXPECT_EQ(job.contents().row(1).kind, ItemKind::File);
    EXPECT_EQ(job.contents().row(2).kind, ItemKind::Folder);
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Unsupported Format"));
    EXPECT_TRUE(job.jobChanged());
    EXPECT_TRUE(addRun.step().done);
}

// Dropped text that is no full path of this machine ("file:x.txt" gives "x.txt") is refused as
// a path with nothing there, whatever the working folder holds under its name; a full path
// beside it is added.
TEST_F(ItemAdderTest, DroppedTextThatIsNoFullPathIsNotLookedForInTheWorkingFolder) {
    const QString cwd = makeFolder(QStringLiteral("cwd"));
    // makeDecoys puts entries named like the decoyed sources into the working folder. Each dropped
    // source must still be refused with kUnsupportedNameText, so none is resolved against the
    // current directory.
    jobtest::makeDecoys(cwd);
    const testsupport::ScopedWorkingFolder working(cwd);
    const QString real = makeFile(QStringLiteral("real.txt"));
    QStringList dropped;
    QStringList refused;
    for (const jobtest::DecoyedRow& row : jobtest::decoyedRows()) {
        dropped << row.source;
        // The expected messages list the refusal text, a newline and the dropped text, in the
        // order the paths were dropped.
        refused << kUnsupportedNameText + u'\n' + row.source;
    }
    adder.addDroppedPaths(addRun, dropped + QStringList{real}, progress);
    EXPECT_EQ(names(), QStringList{QStringLiteral("real.txt")});
    EXPECT_EQ(messageTexts(), refused);
    EXPECT_TRUE(addRun.step().done);
}

} // namespace
} // namespace job

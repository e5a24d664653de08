// The item selector offscreen over a folder of its own: where it opens, the history, the
// desktop, the ticks and Select ALL, Add, and what it keeps when it closes.

#include "../JobTestFixture.h"

#include "core/settings/IniFile.h"
#include "core/settings/IniValues.h"
#include "core/settings/SettingKey.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/RecordingLauncher.h"
#include "job/ui/ItemSelector.h"
#include "job/ui/TickableFilesModel.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace job::ui {
namespace {

// Each test builds a folder top holding a.txt, b.txt and sub/c.txt, giving three listed items. Top
// is written as the browser's default folder, so every selector opened here starts in it.
class ItemSelectorTest : public JobTest {
public:
    ItemSelectorTest() {
        for (const char* name : {"top/a.txt", "top/b.txt", "top/sub/c.txt"})
            makeFile(QString::fromUtf8(name));
        top = path(QStringLiteral("top"));
        // The first test reads this same setting back through kKeyBrowserDefault to see which
        // folder Finish stored.
        core::writeIniValue(QStringLiteral("Browser"), QStringLiteral("Default"), top,
                            context.settingsFile());
    }

    // Every selector gets the fixture's launcher, addRun as its Add action, and kept. Because kept
    // outlives the selector, a second open() sees the size the first one left, 700x500 in the
    // first test.
    std::unique_ptr<ItemSelector> open() {
        auto selector = std::make_unique<ItemSelector>(
            context, launcher, [this](TickableFilesModel& list) { addRun(list); }, kept);
        selector->show();
        return selector;
    }

    // The folder's items are listed in the background.
    static bool listed(ItemSelector& selector, int count) {
        // Waits at most 5000 ms and returns false on timeout, so callers ASSERT on it before
        // reading a half-filled list.
        return QTest::qWaitFor([&] { return selector.files().itemCount() == count; }, 5000);
    }

    // Returns the row whose path ends in "/" plus the name, or -1 when none does. The leading
    // slash keeps "a.txt" from matching a name such as "xa.txt".
    static int itemNamed(ItemSelector& selector, const QString& name) {
        for (int item = 0; item < selector.files().itemCount(); ++item) {
            if (selector.files().itemPath(item).endsWith(u'/' + name))
                return item;
        }
        return -1;
    }

    // The user clicks an item's box.
    static void tick(ItemSelector& selector, int item, bool ticked) {
        // Goes through setData with CheckStateRole, as a click on the box does, rather than
        // setTicked. This lets the selector's reactions to a user tick, the Add button and the
        // Select ALL state, take part.
        selector.files().setData(selector.files().itemIndex(item),
                                 ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // What the add-data window does with the ticked items: each is let go and added.
    void addRun(TickableFilesModel& list) {
        // Unticking and making each added item untickable is what the tests then check. After Add,
        // a.txt can't be ticked and Select ALL ticks only the other two items.
        for (int item = 0; item < list.itemCount(); ++item) {
            if (!list.isTicked(item))
                continue;
            added << list.itemPath(item);
            list.setTicked(item, false);
            list.setTickable(item, false);
        }
    }

    // Records the URLs it is asked to open; the F1 test reads them from openedUrls.
    core::RecordingLauncher launcher;
    // Starts as a default QSize and holds the size the selector stores when it closes.
    QSize kept;
    QString top;
    QStringList added;
};

TEST_F(ItemSelectorTest, OpensWhereItWasLastClosedAndKeepsTheFolderItLeaves) {
    auto selector = open();
    EXPECT_EQ(selector->windowTitle(), QStringLiteral("Hoardwell to DVD - Backup Item Selector"));
    EXPECT_EQ(selector->currentFolder(), top);
    EXPECT_FALSE(selector->previousButton()->isEnabled());
    EXPECT_FALSE(selector->addButton()->isEnabled());
    // Listing is asynchronous, so Select ALL is checked only after all three items have arrived.
    ASSERT_TRUE(listed(*selector, 3));
    EXPECT_TRUE(selector->selectAllBox()->isEnabled());

    // The selector is left in top/sub at 700x500. Finish must store that folder in the settings
    // and that size in kept.
    selector->showFolder(top + QStringLiteral("/sub"));
    selector->resize(700, 500);
    selector->finishButton()->click();
    EXPECT_EQ(core::IniFile::load(context.settingsFile()).readText(core::kKeyBrowserDefault),
              top + QStringLiteral("/sub"));
    EXPECT_EQ(kept, QSize(700, 500));

    // A folder that is gone opens the home folder.
    QDir(top).removeRecursively();
    // With top removed the stored folder no longer exists, so the selector opens the home folder
    // yet still takes the kept size.
    auto again = open();
    EXPECT_EQ(again->currentFolder(), QDir::homePath());
    EXPECT_EQ(again->size(), QSize(700, 500));
}

TEST_F(ItemSelectorTest, PreviousFolderGoesBackWithoutRecordingAndUpEndsAtTheDesktop) {
    auto selector = open();
    selector->showFolder(top + QStringLiteral("/sub"));
    EXPECT_TRUE(selector->previousButton()->isEnabled());
    // Up from top/sub lands on top and is recorded, which moves the history position to 1.
    selector->goUp();
    EXPECT_EQ(selector->currentFolder(), top);
    EXPECT_EQ(selector->history().position(), 1);
    selector->goPreviousFolder();
    EXPECT_EQ(selector->currentFolder(), top + QStringLiteral("/sub"));
    EXPECT_EQ(selector->history().position(), 0); // going back is not recorded
    // A second step back reaches top, the oldest entry, after which Previous is disabled.
    selector->goPreviousFolder();
    EXPECT_EQ(selector->currentFolder(), top);
    EXPECT_FALSE(selector->previousButton()->isEnabled());

    selector->showFolder(QDir::rootPath());
    // Up from the root reaches the desktop. There Up and New Folder are disabled, and the list
    // begins with the home folder, then the root.
    selector->goUp();
    EXPECT_TRUE(selector->currentFolder().isEmpty()); // the desktop
    EXPECT_FALSE(selector->upButton()->isEnabled());
    EXPECT_FALSE(selector->newFolderButton()->isEnabled());
    ASSERT_GE(selector->files().itemCount(), 2);
    EXPECT_EQ(selector->files().itemPath(0), QDir::homePath());
    EXPECT_EQ(selector->files().itemPath(1), QDir::rootPath());
    EXPECT_TRUE(selector->files().isFolderItem(0));
    // An empty history entry leads back to the desktop.
    selector->showFolder(top);
    selector->goPreviousFolder();
    EXPECT_TRUE(selector->currentFolder().isEmpty());
}

TEST_F(ItemSelectorTest, TicksDriveAddAndSelectAllAndAddLetsTheItemsGo) {
    auto selector = open();
    ASSERT_TRUE(listed(*selector, 3));
    QCheckBox* all = selector->selectAllBox();
    // Rows move while the file system model sorts: the item is looked up each time.
    const auto a = [&] {
        return itemNamed(*selector, QStringLiteral("a.txt"));
    };
    // Checks that a.txt was found before its row is used as an index.
    ASSERT_GE(a(), 0);
    tick(*selector, a(), true);
    EXPECT_TRUE(selector->addButton()->isEnabled());
    // One of three items ticked leaves Select ALL partly checked, and any tick enables Add.
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);

    all->click(); // from grey: everything
    EXPECT_EQ(all->checkState(), Qt::Checked);
    EXPECT_EQ(selector->ticks().tickedCount(), 3);
    // From checked, a click clears every tick, so here the box goes partly checked, checked,
    // unchecked. With no ticks, Add is disabled again.
    all->click();
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_EQ(selector->ticks().tickedCount(), 0);
    EXPECT_FALSE(selector->addButton()->isEnabled());

    // Choosing a view unticks everything.
    all->click();
    selector->chooseView(SelectorView::LargeIcons);
    EXPECT_EQ(selector->ticks().tickedCount(), 0);
    EXPECT_FALSE(selector->files().isTicked(a()));
    EXPECT_EQ(selector->currentView(), SelectorView::LargeIcons);

    tick(*selector, a(), true);
    // Add runs addRun, which reports a.txt only, unticks it and makes it untickable. Nothing is
    // left ticked, so Add goes disabled and the box unchecked, but the box stays enabled with two
    // tickable items left.
    selector->addButton()->click();
    EXPECT_EQ(added, QStringList{path(QStringLiteral("top/a.txt"))});
    EXPECT_FALSE(selector->files().canBeTicked(a()));
    EXPECT_FALSE(selector->addButton()->isEnabled());
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    EXPECT_TRUE(all->isEnabled());
    // Select ALL leaves the added item alone.
    all->click();
    // Two, not three: the untickable a.txt is skipped.
    EXPECT_EQ(selector->ticks().tickedCount(), 2);
    EXPECT_FALSE(selector->files().isTicked(a()));

    // A folder change starts afresh: nothing ticked, everything tickable.
    selector->showFolder(top + QStringLiteral("/sub"));
    // Going to sub and back relists top, so the wait for three items comes before checking that
    // ticks and tickability were reset.
    selector->goPreviousFolder();
    ASSERT_TRUE(listed(*selector, 3));
    EXPECT_EQ(selector->ticks().tickedCount(), 0);
    EXPECT_TRUE(selector->files().canBeTicked(itemNamed(*selector, QStringLiteral("a.txt"))));
}

TEST_F(ItemSelectorTest, TheViewMenuMarksTheViewShownAndNewFolderNamesANewFolder) {
    auto selector = open();
    // Text of the first checked action in the view menu, or an empty string when none is checked.
    const auto marked = [&] {
        for (QAction* action : selector->viewMenu()->actions()) {
            if (action->isChecked())
                return action->text();
        }
        return QString();
    };
    // Report is the view marked on a freshly opened selector.
    EXPECT_EQ(marked(), QStringLiteral("&Report"));
    selector->viewMenu()->actions()[0]->trigger();
    EXPECT_EQ(selector->currentView(), SelectorView::Thumbnails);
    // Emitted by hand, as a menu about to open would, before the marks are read.
    emit selector->viewMenu()->aboutToShow();
    EXPECT_EQ(marked(), QStringLiteral("T&humbnails"));

    // The first click makes "New Folder" in top. With that name taken, the second makes "New
    // Folder (2)".
    selector->newFolderButton()->click();
    EXPECT_TRUE(QDir(top + QStringLiteral("/New Folder")).exists());
    selector->newFolderButton()->click();
    EXPECT_TRUE(QDir(top + QStringLiteral("/New Folder (2)")).exists());
}

TEST_F(ItemSelectorTest, F1OpensTheSelectorsHelpPage) {
    // The help file is help/Contents.htm, and F1 must open the page named for this window in the
    // same folder, once, as a local-file URL through the launcher.
    core::setContextPath(context, &core::ProgramPaths::helpFile,
                         makeFile(QStringLiteral("help/Contents.htm")));
    const QString page = makeFile(QStringLiteral("help/Backup Item Selector Window.htm"));
    auto selector = open();
    QTest::keyClick(selector.get(), Qt::Key_F1);
    ASSERT_EQ(launcher.openedUrls.size(), 1u);
    EXPECT_EQ(launcher.openedUrls[0], QUrl::fromLocalFile(page));
}

} // namespace
} // namespace job::ui

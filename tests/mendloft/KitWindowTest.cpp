// The restore kit's window offscreen, started in this process: the first activation
// maximises it and opens the device settings once, the restore page starts with the kit's
// own options whatever the settings file says, the wizard and "&About", every window at no
// less than its layout needs, and a close that is refused while an action runs and writes
// nothing when the kit ends; the restore tree's context menu, as VORKAN2's restore page has it.

#include "RunningKit.h"

#include "tests/vorkan2/RestoreTreeColumns.h"

#include "tests/restore/IndexLines.h"

#include "core/settings/IniFile.h"
#include "drives/ui/DeviceDialog.h"
#include "restore/RestoreOptions.h"
#include "restore/ui/RestoreIndexPanel.h"
#include "restore/ui/RestoreTreeView.h"
#include "shell/ui/ActionPageView.h"
#include "shell/ui/WindowOnScreen.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtMath>

namespace kittest {
namespace {

using vorkan2test::NextDialog;

QByteArray contents(const QString& file) {
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// The device settings as the user leaves them: recorder E in single-drive mode.
void pickDriveE(QDialog& dialog) {
    auto& settings = static_cast<drives::ui::DeviceDialog&>(dialog);
    settings.driveList(drives::DriveListId::Single)->setCurrentIndex(0);
    settings.okButton()->click();
}

// A right click on the restore tree, as the user makes it; `choose` is clicked in the menu
// that pops up ("": the menu is closed). The menu's items, "-" for a separator and a
// disabled item in brackets.
QStringList rightClickTree(restore::ui::RestoreTreeView& tree, const QString& choose) {
    QStringList items;
    QTimer menuUser;
    menuUser.setInterval(20);
    QObject::connect(&menuUser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        menuUser.stop();
        items << menu->title();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                items << QStringLiteral("-");
            else
                items << (action->isEnabled() ? action->text() : u'[' + action->text() + u']');
            if (action->text() == choose)
                chosen = action;
        }
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    menuUser.start();
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &click);
    return items;
}

TEST_F(KitTest, TheWindowOpensTheDeviceSettingsOnceAndClosesOnlyWhenNoActionRuns) {
    // A settings file with the main program's restore defaults and a target: the kit's page
    // takes neither.
    QDir().mkpath(kitDataFolder());
    const QString target = QString::fromStdString(dir.path().string());
    core::IniFile ini = core::IniFile::load(kitSettingsFile());
    ini.setValue(QStringLiteral("Restore"), QStringLiteral("Default"), QStringLiteral("0"));
    ini.setValue(QStringLiteral("Restore"), QStringLiteral("SkipSystem"), QStringLiteral("0"));
    ini.setValue(QStringLiteral("Restore"), QStringLiteral("SkipOpen"), QStringLiteral("0"));
    ini.setValue(QStringLiteral("Restore"), QStringLiteral("Target"), target);
    ASSERT_TRUE(ini.save(kitSettingsFile()));

    RunningKit run(runtimeFolder());
    mendloft::ui::KitWindow& window = run.window();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Mendloft - Hoardwell to DVD"));
    EXPECT_EQ(window.titleLabel()->text(), QStringLiteral("Mendloft - Hoardwell to DVD"));
    EXPECT_EQ(window.aboutButton()->text(), QStringLiteral("&About"));
    const double perPixel = shell::ui::windowTwipsPerPixel(window);
    EXPECT_EQ(window.minimumSize(), QSize(qCeil(12000 / perPixel), qCeil(9000 / perPixel)));
    EXPECT_EQ(run.kit->restorePage().options(), restore::RestoreOptions{});
    EXPECT_TRUE(run.kit->restorePage().target().text().isEmpty());
    EXPECT_TRUE(QFileInfo(run.context.tempFolder()).isDir());

    int dialogs = 0;
    bool autoloaderControlsShown = true;
    NextDialog devices(
        [&](QDialog& dialog) {
            ++dialogs;
            auto& settings = static_cast<drives::ui::DeviceDialog&>(dialog);
            EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
            EXPECT_EQ(settings.pages()->tabText(2), QStringLiteral("Autoloader"));
            autoloaderControlsShown =
                settings.driveList(drives::DriveListId::Autoloader)->isVisibleTo(&settings);
            pickDriveE(dialog);
        },
        vorkan2test::driveListsFilled);
    QByteArray savedSettings;
    run.afterDeviceSettings(devices, [&] {
        EXPECT_FALSE(autoloaderControlsShown);
        EXPECT_EQ(run.recorderSets().inUse.drives(), QStringLiteral("E:"));
        EXPECT_FALSE(run.gate().taskInProgress || run.gate().modalDialogOpen);
        // Later activations open nothing.
        window.hide();
        window.show();
        QTest::qWait(100);
        EXPECT_EQ(dialogs, 1);

        // The wizard: the summary on the last step names no device, the kit's options.
        shell::ui::ActionPageView* page = window.page();
        page->nextButton()->click();
        EXPECT_EQ(window.wizardStep(core::Wizard::Restore), core::kReadyStep);
        EXPECT_EQ(page->nextButton()->text(), QStringLiteral("Res&tore"));
        EXPECT_EQ(run.events().mid(0, 2),
                  (QStringList{QStringLiteral("No file selected to be restored."),
                               QStringLiteral("Restore mode:  Ask before replacing existing "
                                              "file")}));
        page->backButton()->click();
        EXPECT_EQ(window.wizardStep(core::Wizard::Restore), core::kEditStep);

        NextDialog about([](QDialog& dialog) { dialog.accept(); },
                         QStringLiteral("About Hoardwell to DVD"));
        window.aboutButton()->click();
        EXPECT_TRUE(about.done);

        // Every window opens at no less than its layout needs, the height of wrapped text
        // at the window's width included.
        QDialog wrapped(&window);
        auto* lines = new QVBoxLayout(&wrapped);
        auto* text = new QLabel(QStringLiteral("A sentence that wraps. ").repeated(40));
        text->setWordWrap(true);
        lines->addWidget(text);
        wrapped.resize(200, 10);
        wrapped.show();
        EXPECT_GE(wrapped.height(), lines->totalHeightForWidth(wrapped.width()));
        wrapped.close();

        // While an action holds the window, closing it does nothing.
        savedSettings = contents(kitSettingsFile());
        for (bool core::UiGate::*flag :
             {&core::UiGate::actionBusy, &core::UiGate::taskInProgress}) {
            run.gate().*flag = true;
            EXPECT_FALSE(window.close());
            EXPECT_TRUE(window.isVisible());
            run.gate().*flag = false;
        }
        EXPECT_TRUE(window.close());
    });
    EXPECT_EQ(vorkan2test::runEventLoop(), 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(window.isVisible());
    // Nothing is saved at the end; the device settings the dialog saved are the only
    // change the kit made, and its restore keys are as they were.
    EXPECT_EQ(contents(kitSettingsFile()), savedSettings);
    const core::IniFile after = core::IniFile::load(kitSettingsFile());
    EXPECT_EQ(after.value(QStringLiteral("Restore"), QStringLiteral("Target")), target);
    EXPECT_EQ(after.value(QStringLiteral("Devices"), QStringLiteral("dvcS_Name")),
              QStringLiteral("E"));
    EXPECT_FALSE(after.value(QStringLiteral("Devices"), QStringLiteral("dvcAL_Name")));
    EXPECT_FALSE(after.value(QStringLiteral("MainWin"), QStringLiteral("State")));
}

// The kit's tree has the restore page's menu: its items press the page's buttons, "Device
// Settings..." opens the kit's device settings, and "Default Options..." (the kit has no such
// dialog) is offered disabled.
TEST_F(KitTest, TheRestoreTreeHasTheRestorePagesContextMenu) {
    RunningKit run(runtimeFolder());
    int deviceDialogs = 0;
    const auto chooseDriveE = [&](QDialog& dialog) {
        ++deviceDialogs;
        pickDriveE(dialog);
    };
    NextDialog atStart(chooseDriveE, vorkan2test::driveListsFilled);
    run.afterDeviceSettings(atStart, [&] {
        restore::RestorePageModel& page = run.kit->restorePage();
        restore::ui::RestoreTreeView& tree = *run.kit->restoreSteps().panel()->treeView();
        NextDialog fromTheMenu(chooseDriveE, vorkan2test::driveListsFilled);
        EXPECT_EQ(rightClickTree(tree, QStringLiteral("Device Settings...")),
                  (QStringList{"Restore", "Load Disc...", "Read Index", "-", "[Select All]",
                               "[Invert Select]", "[Find...]", "[Find Next]", "-",
                               "Select Restoration Folder...", "Open in File Manager", "-",
                               "Device Settings...", "[Default Options...]"}));
        EXPECT_TRUE(fromTheMenu.done);
        EXPECT_EQ(deviceDialogs, 2);

        // With an index shown, the tree's items are there too and press their buttons.
        restoretest::IndexLines()
            .folder(QStringLiteral("Photos\\"))
            .file(QStringLiteral("Photos\\a.jpg"), 1024)
            .file(QStringLiteral("Photos\\b.jpg"), 2048)
            .fill(page.indexTable());
        page.buildRestoreTree();
        ASSERT_EQ(page.tree().totals.selectedBytes, 0);
        const QStringList items = rightClickTree(tree, QStringLiteral("Select All"));
        EXPECT_TRUE(items.contains(QStringLiteral("Select All")));
        EXPECT_TRUE(items.contains(QStringLiteral("Find...")));
        EXPECT_TRUE(items.contains(QStringLiteral("[Default Options...]")));
        EXPECT_EQ(page.tree().totals.selectedBytes, 3072);
        run.window().close();
    });
    EXPECT_EQ(vorkan2test::runEventLoop(), 0);
    EXPECT_EQ(deviceDialogs, 2);
}

// A folder typed into the kit's target cell is checked as in VORKAN2: one named relative to the
// working folder is refused, though it exists there.
TEST_F(KitTest, ATypedRelativeTargetIsRefused) {
    RunningKit run(runtimeFolder());
    NextDialog atStart(pickDriveE, vorkan2test::driveListsFilled);
    vorkan2test::MessageBoxAnswers answers;
    run.afterDeviceSettings(atStart, [&] {
        const QString folder = QString::fromStdString(dir.path().string());
        QLineEdit* cell = run.kit->restoreSteps().panel()->targetCell();
        for (const QString& typed : {QDir().relativeFilePath(folder), folder}) {
            cell->setFocus();
            cell->selectAll();
            QTest::keyClicks(cell, typed);
            QTest::keyClick(cell, Qt::Key_Return);
        }
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Invalid restore folder name!")});
        EXPECT_EQ(run.kit->restorePage().target().text(), folder);
        run.window().close();
    });
    EXPECT_EQ(vorkan2test::runEventLoop(), 0);
}

// The restore tree's columns show dates, sizes and types whole and the name takes the room
// they leave, maximised and at the window's smallest size.
TEST_F(KitTest, TheRestoreTreesColumnsFitMaximisedAndAtTheSmallestSize) {
    RunningKit run(runtimeFolder());
    NextDialog atStart(pickDriveE, vorkan2test::driveListsFilled);
    run.afterDeviceSettings(atStart, [&] {
        mendloft::ui::KitWindow& window = run.window();
        restore::RestorePageModel& page = run.kit->restorePage();
        restore::ui::RestoreTreeView& tree = *run.kit->restoreSteps().panel()->treeView();
        vorkan2test::showWideRows(page);
        const auto expectFit = [&](const char* size) {
            QCoreApplication::processEvents();
            const QStringList faults = vorkan2test::restoreColumnFaults(tree, page);
            EXPECT_TRUE(faults.isEmpty()) << size << ":\n" << faults.join(u'\n').toStdString();
        };
        ASSERT_TRUE(window.windowState() & Qt::WindowMaximized);
        expectFit("maximised");
        window.setWindowState(Qt::WindowNoState);
        window.resize(window.minimumSize());
        EXPECT_TRUE(vorkan2test::ProgramTest::waitUntil(
            [&] { return window.size() == window.minimumSize(); }));
        expectFit("smallest");
        window.close();
    });
    EXPECT_EQ(vorkan2test::runEventLoop(), 0);
}

// The target's folder chooser starts in the home folder, as VORKAN2's does, not in the
// folder the kit was started in.
TEST_F(KitTest, TheTargetsFolderChooserStartsInTheHomeFolder) {
    const QString startedIn = QString::fromStdString((dir / "started-in").string());
    ASSERT_TRUE(QDir().mkpath(startedIn));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startedIn));
    RunningKit run(runtimeFolder());
    NextDialog atStart(pickDriveE, vorkan2test::driveListsFilled);
    QString shown;
    run.afterDeviceSettings(atStart, [&] {
        NextDialog chooser([&](QDialog& dialog) {
            shown = static_cast<QFileDialog&>(dialog).directory().absolutePath();
        });
        run.kit->restoreSteps()
            .panel()
            ->button(restore::ui::RestoreIndexPanel::Button::Browse)
            ->click();
        EXPECT_TRUE(chooser.done);
        run.window().close();
    });
    EXPECT_EQ(vorkan2test::runEventLoop(), 0);
    QDir::setCurrent(before);
    EXPECT_EQ(shown, QDir::homePath());
    EXPECT_NE(shown, startedIn);
}

TEST_F(KitTest, InTheAutoloaderModeReadIndexOpensTheDeviceSettingsAndReadsNothing) {
    // The main program's autoloader on an emulated recorder: the kit configures no drive.
    // (With two recorders the device settings keep the mode they show.)
    addRecorder('F', "dvd-rw");
    QDir().mkpath(kitDataFolder());
    core::IniFile ini = core::IniFile::load(kitSettingsFile());
    ini.setValue(QStringLiteral("Devices"), QStringLiteral("dvcType"), QStringLiteral("2"));
    ini.setValue(QStringLiteral("Devices"), QStringLiteral("dvcAL_Name"), QStringLiteral("E"));
    ASSERT_TRUE(ini.save(kitSettingsFile()));

    RunningKit run(runtimeFolder());
    int dialogs = 0;
    const auto keepTheMode = [&](QDialog& dialog) {
        ++dialogs;
        auto& settings = static_cast<drives::ui::DeviceDialog&>(dialog);
        EXPECT_EQ(settings.pages()->currentIndex(), 2);
        settings.okButton()->click();
    };
    NextDialog atStart(keepTheMode, vorkan2test::driveListsFilled);
    vorkan2test::MessageBoxAnswers answers;
    run.afterDeviceSettings(atStart, [&] {
        EXPECT_EQ(run.context.devices().deviceMode, 2);
        EXPECT_TRUE(run.recorderSets().inUse.isEmpty());
        NextDialog again(keepTheMode, vorkan2test::driveListsFilled);
        run.kit->restoreSteps()
            .panel()
            ->button(restore::ui::RestoreIndexPanel::Button::ReadIndex)
            ->click();
        EXPECT_TRUE(again.done);
        EXPECT_EQ(run.kit->restorePage().tree().rowCount(), 0);
        run.window().close();
    });
    EXPECT_EQ(vorkan2test::runEventLoop(), 0);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
}

} // namespace
} // namespace kittest

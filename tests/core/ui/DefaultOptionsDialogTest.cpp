// The default options dialog: it opens on the stored options, "Reset Default" changes
// only its controls, "Cancel" nothing, "Save" writes and reads the settings back; help
// by F1 and the two question-mark buttons.

#include "core/ui/DefaultOptionsDialog.h"
#include "core/program/InitData.h"
#include "core/program/InitDataStore.h"
#include "core/settings/IniFile.h"
#include "core/settings/WindowPlacement.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/RecordingLauncher.h"
#include "core/testing/ScopedEnvironment.h"
#include "core/testing/TestProgramState.h"
#include "tests/support/DialogKeys.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using core::DefaultOptionsDialog;
using core::DefaultOptionsForm;
using core::IniFile;

// The main window's settings procedures over the real settings file.
class FileStore final : public core::InitDataStore {
public:
    // Stands in for the main window's store: logs each call in order into `calls`, then runs the
    // real save or read on the context.
    explicit FileStore(core::TestProgramState& state) : state_(state) {}
    void saveInitData() override {
        calls << QStringLiteral("save");
        // The placement is saved with the options; its third value appears as MainWin/Top ("90")
        // in the saved file.
        core::saveInitData(state_.context, placement);
    }
    void readInitData() override {
        calls << QStringLiteral("read");
        core::readInitData(state_.context);
    }
    QStringList calls;
    core::WindowPlacement placement{0, 60, 90, 14400, 10800};

private:
    // Held by reference: the fixture declares `state` before `fileStore`, so the state outlives
    // this store.
    core::TestProgramState& state_;
};

class DefaultOptionsDialogTest : public ::testing::Test {
protected:
    // Data, settings and help paths all point into the temporary home or the resource tree, so no
    // user settings are touched.
    DefaultOptionsDialogTest() {
        core::setContextPath(state.context, &core::ProgramPaths::dataFolder, home.path());
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             home.filePath(QStringLiteral("VORKAN2.dat")));
        core::setContextPath(state.context, &core::ProgramPaths::helpFile,
                             QStringLiteral(CORE_RESOURCE_DIR "/help/Contents.htm"));
    }

    // Each call loads, changes and saves the whole file, so several calls before open() add up.
    void store(const QString& section, const QString& key, const QString& value) {
        IniFile ini = IniFile::load(state.context.settingsFile());
        ini.setValue(section, key, value);
        ASSERT_TRUE(ini.save(state.context.settingsFile()));
    }
    // A key that is not in the file reads as an empty string.
    QString stored(const QString& section, const QString& key) const {
        return IniFile::load(state.context.settingsFile()).value(section, key).value_or(QString());
    }
    // Reads the settings file into the context first, so values written by store() must come
    // before this call to show in the dialog.
    std::unique_ptr<DefaultOptionsDialog> open() {
        core::readInitData(state.context);
        return std::make_unique<DefaultOptionsDialog>(state.context, fileStore, launcher, nullptr,
                                                      QStringLiteral(CORE_RESOURCE_DIR "/icons"));
    }

    // The order matters: `state` must exist before `fileStore` takes a reference to it.
    QTemporaryDir home;
    core::ScopedEnvironment cache{"XDG_CACHE_HOME",
                                  home.filePath(QStringLiteral("cache")).toUtf8()};
    core::TestProgramState state;
    FileStore fileStore{state};
    core::RecordingLauncher launcher;
};

// Options are written to the file, then the dialog must show them.
TEST_F(DefaultOptionsDialogTest, OpensOnTheStoredOptions) {
    store(QStringLiteral("Backup"), QStringLiteral("SplitFile"), QStringLiteral("1"));
    store(QStringLiteral("Backup"), QStringLiteral("FileSystem"), QStringLiteral("1"));
    store(QStringLiteral("Backup"), QStringLiteral("SplitSize"), QStringLiteral("7"));
    store(QStringLiteral("Restore"), QStringLiteral("Default"), QStringLiteral("3"));
    store(QStringLiteral("Restore"), QStringLiteral("SkipOpen"), QStringLiteral("0"));
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Default Options"));
    const DefaultOptionsForm form = dialog->form();
    // The dialog's form must equal the one built from the loaded settings by showOptionsOnForm,
    // the same mapping the other tests compare against.
    EXPECT_EQ(form, core::showOptionsOnForm(state.context.settings()));
    EXPECT_TRUE(form.splitAndSpan);
    EXPECT_EQ(form.fileSystem, 1);
    EXPECT_EQ(form.restoreOption, 3);
    EXPECT_FALSE(form.skipOpen);
    const auto lists = dialog->findChildren<QComboBox*>();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0]->count(), 13);
    EXPECT_EQ(lists[0]->currentText(), QStringLiteral("200 MB"));
    EXPECT_EQ(lists[1]->count(), 15);
    EXPECT_EQ(lists[1]->currentText(), QStringLiteral("10 MB"));
    EXPECT_EQ(dialog->fileSystemDescription(1)->text(),
              QStringLiteral("The Universal Disc Format can support long file names and the file "
                             "size is not limited to 2 GB. An UDF file system disc can only be "
                             "recorded/read by compatible CD/DVD drives and PC operating "
                             "systems."));
    // The selected file system's description stands out in dark blue.
    EXPECT_EQ(dialog->fileSystemDescription(1)->palette().color(QPalette::WindowText),
              QColor(0, 0, 128));
    // Only the selected file system's description takes the highlight colour; description 0 lacks
    // it until Joliet is chosen.
    EXPECT_NE(dialog->fileSystemDescription(0)->palette().color(QPalette::WindowText),
              QColor(0, 0, 128));
    // Every radio button labelled Joliet is clicked, which moves the highlight to description 0.
    for (QRadioButton* joliet : dialog->findChildren<QRadioButton*>())
        if (joliet->text() == QStringLiteral("Joliet"))
            joliet->click();
    EXPECT_EQ(dialog->fileSystemDescription(0)->palette().color(QPalette::WindowText),
              QColor(0, 0, 128));
}

// Settings and the raw file bytes are captured before Reset; after Cancel, the context, the file
// and the store must be as they were.
TEST_F(DefaultOptionsDialogTest, ResetThenCancelLeavesEverySettingAsItWas) {
    store(QStringLiteral("Backup"), QStringLiteral("Finalize"), QStringLiteral("1"));
    auto dialog = open();
    const core::ProgramSettings before = state.context.settings();
    QFile file(state.context.settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray storedBefore = file.readAll();
    file.close();

    // Reset only moves the controls to resetDefaultOptions; nothing is stored until Save.
    dialog->resetButton()->click();
    EXPECT_EQ(dialog->form(), core::resetDefaultOptions());
    dialog->cancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(state.context.settings().Finalize);
    EXPECT_EQ(core::showOptionsOnForm(state.context.settings()), core::showOptionsOnForm(before));
    // Cancel neither saves nor rereads the settings.
    EXPECT_TRUE(fileStore.calls.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), storedBefore);
}

// Save must call the store's save and then its read, write the reset options and keep settings
// that are not on the form.
TEST_F(DefaultOptionsDialogTest, SaveWritesTheOptionsWithThePlacementAndReadsThemBack) {
    auto dialog = open();
    // These edits come after open(), so a new dialog is built on them below; the first dialog
    // would still show the old values.
    state.context.editSettings().SplitSize = 13; // beyond the list: shown and saved as "20 MB"
    state.context.editSettings().SystemTray = true;
    dialog = std::make_unique<DefaultOptionsDialog>(state.context, fileStore, launcher, nullptr,
                                                    QStringLiteral(CORE_RESOURCE_DIR "/icons"));
    dialog->resetButton()->click();
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(fileStore.calls, (QStringList{"save", "read"}));
    // Reset came before Save, so the stored split size is the reset default, not 13.
    EXPECT_EQ(stored(QStringLiteral("Backup"), QStringLiteral("SplitSize")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("Backup"), QStringLiteral("SplitFile")), QStringLiteral("1"));
    // SystemTray is not reset by "Reset Default" and is saved as set.
    EXPECT_EQ(stored(QStringLiteral("Action"), QStringLiteral("SystemTray")), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("MainWin"), QStringLiteral("Top")), QStringLiteral("90"));
    EXPECT_EQ(core::showOptionsOnForm(state.context.settings()), core::resetDefaultOptions());
}

// Help must open the dialog's topic on F1, nothing on Shift+F1, and each question mark's own
// topic.
TEST_F(DefaultOptionsDialogTest, HelpOpensTheTopicOfTheDialogOrOfItsQuestionMark) {
    auto dialog = open();
    // Base name of the last opened URL, or an empty string while nothing has been opened.
    const auto opened = [&] {
        return launcher.openedUrls.empty()
                   ? QString()
                   : QFileInfo(launcher.openedUrls.back().toLocalFile()).completeBaseName();
    };
    QTest::keyClick(dialog.get(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(launcher.openedUrls.empty());
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    EXPECT_EQ(opened(), QStringLiteral("Default Options"));
    dialog->helpButton(0)->click();
    EXPECT_EQ(opened(), QStringLiteral("Split-and-Span"));
    dialog->helpButton(1)->click();
    EXPECT_EQ(opened(), QStringLiteral("Folder options"));
    // Shift+F1 opened nothing, so three URLs in all.
    EXPECT_EQ(launcher.openedUrls.size(), 3u);
}

// Enter saves wherever the focus is but on another button: in a list, on an option or a
// check box, on a question mark.
TEST_F(DefaultOptionsDialogTest, EnterPressesSave) {
    // The factory opens and shows a fresh dialog each time it is called.
    testsupport::DialogKeys keys([&] {
        std::unique_ptr<QDialog> dialog = open();
        dialog->show();
        return dialog;
    });
    const std::vector<testsupport::DialogKeys::Stop> stops = keys.enterAtEveryStop();
    ASSERT_FALSE(stops.empty());
    // Focus starts on Save, so it is the first stop.
    EXPECT_EQ(stops.front().control, QStringLiteral("QPushButton \"&Save\""));
    testsupport::expectEnterPressesTheDefault(stops, QStringLiteral("&Save"));
    EXPECT_TRUE(std::any_of(stops.begin(), stops.end(),
                            [](const auto& stop) { return stop.control.startsWith("QComboBox"); }));
    // The dialog is not left open after Escape.
    EXPECT_FALSE(keys.openAfterEscape());
}

} // namespace

// The index reading over emulated drives, as the programs read discs: images our engine builds
// put into the drives, and a disc burnt through the engine, each holding index files the
// backup's writer made. The indexes are found, chosen and loaded; a disc loaded at the
// load-disc dialog's first-disc prompt, over the engine library, is read as well.

#include "IndexFixtures.h"
#include "IndexReadingFakes.h"
#include "core/testing/ContextPaths.h"

#include "tests/drives/EmulatedEngine.h"
#include "tests/drives/FakeDrivesRig.h"
#include "tests/engine/BurnRig.h"
#include "tests/engine/ProducedImage.h"
#include "tests/engine/TempFolder.h"

#include "core/discs/DiscfsAccess.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "emulator/Emulator.h"
#include "engine/object/ImageEngine.h"
#include "job/plan/BackupIndexWriter.h"
#include "restore/IndexReading.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

using namespace restoretest;
using testing_support::TempFolder;

constexpr std::time_t kNov9 = 1'257'799'200; // 2009-11-09 20:40 UTC
constexpr std::time_t kDec1 = 1'259'663'400; // 2009-12-01 10:30 UTC

// The index of a small backup of `jobName`, as the backup's writer leaves it in `work`: its
// name on disc and its bytes.
std::pair<std::string, std::string> writtenIndex(const TempFolder& temp, const std::string& jobName,
                                                 std::time_t when, bool differential) {
    std::vector<job::PlanRow> rows(2);
    rows[0].name = "Photos\\";
    rows[0].type = job::PlanRowType::Folder;
    rows[0].disc = 1;
    rows[1].flag = job::RowFlag::Nested;
    rows[1].name = "Photos\\a.jpg";
    rows[1].size = 3;
    rows[1].modified = 20091109204000;
    rows[1].disc = 1;
    const job::IndexHeaderRow header{jobName, 1, 3, 20091109204000, 0, 0, 2, 1};
    const std::string work = temp / ("work-" + std::to_string(when) + jobName);
    std::filesystem::create_directories(work);
    const auto names = job::IndexNames::make(jobName, when, differential, work);
    const job::IndexWriteResult written =
        job::BackupIndexWriter().write({names, rows, &header, kPassword});
    EXPECT_TRUE(written.complete && written.compressed) << written.failure;
    return {names.indexName, readBytes(names.indexTextPath)};
}

// An image of the disc "Backup #1" holding `files` (name -> content), built by our engine in
// `temp` under `name`.
std::string discImage(TempFolder& temp, const std::string& name,
                      const std::map<std::string, std::string>& files) {
    for (const auto& [file, content] : files)
        temp.writeFile(name + "/" + file, content);
    temp.makeFolder(name);
    dw::ImageEngine engine;
    engine.setUdfBridge(false);
    engine.volumeId().set("Backup #1");
    EXPECT_NE(engine.insertFolder(u"\\", {temp / name + "/", false}, u"*.*", true, false), 0);
    EXPECT_NE(engine.prepare(), 0);
    const std::string image = temp / (name + ".iso");
    testing_support::produceIntoFile(engine, {0, 0}, image);
    return image;
}

// The emulated recorders D and E and the disc reader over them, made before the index reading
// that reads through it.
struct EmulatedDrivesDAndE {
    EmulatedDrivesDAndE() {
        for (const char letter : {'D', 'E'}) {
            emu::DriveConfig config;
            config.letter = letter;
            config.model = "dvd-rw";
            recorders[letter] = std::make_unique<emu::EmulatedDrive>(
                emu::Emulator(temp.path() / "emu").addDrive(config).folder);
        }
        discReader = std::make_unique<core::DiscfsAccess>(discfs::DriveLetterMap::build(
            {temp.path() / "no-sys", temp.path() / "no-dev"}, temp.path() / "emu"));
    }

    core::ScopedDisplayLocale locale;
    TempFolder temp;
    std::map<char, std::unique_ptr<emu::EmulatedDrive>> recorders;
    std::unique_ptr<core::DiscfsAccess> discReader;
};

class EmulatedIndexSearch : public ::testing::Test,
                            protected EmulatedDrivesDAndE,
                            protected IndexReadingRig {
protected:
    EmulatedIndexSearch() : IndexReadingRig(discReader.get()) {
        state.recorders.inUse = {u'D', u'E'};
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             QString::fromStdString(temp / "VORKAN2.dat"));
    }

    // Builds an image of `files` (name -> content) with our engine and loads it into the drive.
    void insertDisc(char letter, const std::map<std::string, std::string>& files) {
        const std::string image =
            discImage(temp, std::string("disc-") + letter + std::to_string(discs_++), files);
        recorders[letter]->insert(emu::MediumSource::image(image, emu::MediumKind::DvdRom));
    }

private:
    int discs_ = 0;
};

TEST_F(EmulatedIndexSearch, AnIndexOnTheSecondDriveOnlyIsOpenedDirectly) {
    const auto [name, bytes] = writtenIndex(temp, "Weekly", kNov9, false);
    insertDisc('D', {{"Photos/a.jpg", "abc"}});
    insertDisc('E', {{name, bytes}, {"Photos/a.jpg", "abc"}});
    reading.readIndexFromDiscs();
    EXPECT_EQ(page.titleWhileLoading, QStringLiteral("Open backup index in (E:)..."));
    EXPECT_EQ(core::textOf(reading.lastIndex()),
              QStringLiteral("E:\\") + QString::fromStdString(name));
    EXPECT_TRUE(log.contains(QStringLiteral("build tree of 3 lines")))
        << log.join(u'|').toStdString();
    EXPECT_TRUE(messages().contains(
        QStringLiteral("Select All ?: Do you want to restore all backup items?")));
}

TEST_F(EmulatedIndexSearch, SeveralIndexesAreChosenNewestFirstSelected) {
    const auto [nov, novBytes] = writtenIndex(temp, "Weekly", kNov9, false);
    const auto [dec, decBytes] = writtenIndex(temp, " A;B (x)", kDec1, true);
    insertDisc('D', {{nov, novBytes}, {nov.substr(1), novBytes}});
    insertDisc('E', {{dec, decBytes}});
    chooser.pick = -1;
    reading.readIndexFromDiscs();
    ASSERT_EQ(chooser.rows.size(), 3u);
    EXPECT_EQ(chooser.rows[0].drive, QStringLiteral("D:"));
    EXPECT_EQ(chooser.rows[2].jobName, QStringLiteral("A;B (x)"));
    EXPECT_EQ(chooser.rows[2].type, QStringLiteral("Differential"));
    EXPECT_TRUE(messages().isEmpty()) << "Cancel opens nothing";

    chooser.pick = 2;
    reading.readIndexFromDiscs();
    EXPECT_EQ(core::textOf(reading.lastIndex()),
              QStringLiteral("E:\\") + QString::fromStdString(dec));
    EXPECT_TRUE(page.differential);
    EXPECT_EQ(page.headerLine.section(u'\t', 1, 1), QStringLiteral("A;B (x)"));

    // Both names of the November index: the file without the underscore is opened. Its entry
    // keeps the writer's name, so the index is not usable under the other name.
    chooser.pick = 0;
    reading.readIndexFromDiscs();
    EXPECT_EQ(core::textOf(reading.lastIndex()),
              QStringLiteral("D:\\") + QString::fromStdString(nov.substr(1)));
    EXPECT_EQ(messages().back(), QStringLiteral("Error: Backup index file format error."));
}

TEST_F(EmulatedIndexSearch, NoIndexAsksForTheDiscThenNamesTheDrives) {
    insertDisc('D', {{"Photos/a.jpg", "abc"}});
    insertDisc('E', {{"VORKAN{folder(2009-11-09-20-40-F)}.bdx/inside", "x"}});
    reading.readIndexFromDiscs();
    EXPECT_EQ(log, (QStringList{QStringLiteral("check drives 0"),
                                QStringLiteral("prompt kind 3 variant 0 first, stop 0"),
                                QStringLiteral("focus tree"), QStringLiteral("focus tree")}));
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Read Index: Backup index file not found in drive (D:E:).")});
}

TEST_F(EmulatedIndexSearch, ADiscBurntThroughTheEngineIsReadBack) {
    testing_support::BurnRig rig;
    rig.addDrive('E', "dvd-rw").insert(emu::MediumSource::blank(emu::MediumKind::DvdR));
    ASSERT_EQ(rig.engine().device().selectDeviceByLetter('E'), 1);
    const auto [name, bytes] = writtenIndex(temp, "Weekly", kNov9, false);
    rig.addFile("", name, bytes);
    rig.addFile("Photos", "a.jpg", "abc");
    ASSERT_EQ(rig.burn(), 0);

    // The burner's emulated drives, read as a program reads its own.
    core::DiscfsAccess burnt(discfs::DriveLetterMap::build(
        {temp.path() / "no-sys", temp.path() / "no-dev"}, rig.dir().path() / "emu"));
    restore::IndexReading burntReading{{.context = state.context,
                                        .gate = state.gate,
                                        .recorders = state.recorders,
                                        .prompt = prompt,
                                        .pump = pump,
                                        .busy = nullptr,
                                        .drives = drives,
                                        .discs = burnt,
                                        .openDeviceSettingsDialog = {},
                                        .discPrompt = discPrompt,
                                        .chooser = chooser,
                                        .page = page,
                                        .eventLog = eventLog}};
    state.recorders.inUse = {u'E'};
    prompt.answerNext(core::MessageAnswer::Yes);
    burntReading.readIndexFromDiscs();
    EXPECT_EQ(core::textOf(burntReading.lastIndex()),
              QStringLiteral("E:\\") + QString::fromStdString(name));
    EXPECT_TRUE(log.contains(QStringLiteral("build tree of 3 lines")));
    EXPECT_TRUE(log.contains(QStringLiteral("select all")));
}

// The first-disc prompt is the real load-disc dialog over the engine library and its emulated
// recorders: the user loads the disc into the empty drive and presses OK; the dialog closes
// the tray, and the search that follows finds the index on it.
class EmulatedLoadDisc : public ::testing::Test,
                         protected drivestest::EmulatedEngine,
                         protected drivestest::DrivesRig {
protected:
    EmulatedLoadDisc() : DrivesRig(EmulatedEngine::engine) {
        configure(0, {u'E'});
        core::setContextPath(state.context, &core::ProgramPaths::settingsFile,
                             QString::fromStdString(temp / "VORKAN2.dat"));
        // The engine works on its own threads: the waits let real time pass.
        pump.onPass = [](int) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
    }

    core::ScopedDisplayLocale locale;
    TempFolder temp;
    QStringList log;
    FakeIndexPage page{log, state.gate};
    ScriptedIndexChooser chooser{log, state.gate};
    restore::IndexReading reading{
        {.context = state.context,
         .gate = state.gate,
         .recorders = state.recorders,
         .prompt = prompt,
         .pump = pump,
         .busy = &busy,
         .drives = drives,
         .discs = *discReader,
         .openDeviceSettingsDialog = [this] { openDeviceSettingsDialog(); },
         .discPrompt = discPrompt,
         .chooser = chooser,
         .page = page,
         .eventLog = eventLog}};
};

TEST_F(EmulatedLoadDisc, TheDiscLoadedAtTheFirstDiscPromptIsRead) {
    const auto [name, bytes] = writtenIndex(temp, "Weekly", kNov9, false);
    const std::string image = discImage(temp, "disc", {{name, bytes}, {"Photos/a.jpg", "abc"}});
    dialog.script.push_back([&](drives::LoadDiscController& prompt) {
        EXPECT_TRUE(state.gate.modalDialogOpen);
        EXPECT_FALSE(state.gate.actionBusy) << "the prompt runs outside the search";
        drive('E')->insert(emu::MediumSource::image(image, emu::MediumKind::DvdRom));
        drive('E')->openTray(); // OK closes it
        prompt.confirm();
        EXPECT_TRUE(prompt.accepted());
    });
    prompt.answerNext(core::MessageAnswer::No);
    reading.readIndexFromDiscs();

    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].prompt,
              QStringLiteral("Please load the first backup disc (Backup #1) into drive, then "
                             "press [OK] button to read backup index."));
    EXPECT_EQ(dialog.shown[0].stopCaption, QStringLiteral("&Cancel"));
    EXPECT_FALSE(drive('E')->snapshot().state.trayOpen);
    EXPECT_EQ(core::textOf(reading.lastIndex()),
              QStringLiteral("E:\\") + QString::fromStdString(name));
    EXPECT_TRUE(log.contains(QStringLiteral("build tree of 3 lines")))
        << log.join(u'|').toStdString();
    EXPECT_FALSE(state.gate.actionBusy || state.gate.modalDialogOpen);

    // Cancel at the prompt, the drive empty again: nothing is read, nothing is said.
    ASSERT_TRUE(drive('E')->remove());
    log.clear();
    const std::size_t messages = prompt.requests().size();
    reading.readIndexFromDiscs();
    EXPECT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(log, QStringList{QStringLiteral("focus tree")});
    EXPECT_EQ(prompt.requests().size(), messages);
}

} // namespace

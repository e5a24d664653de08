// The drives over the real engine library, bound by name as the program binds it, with
// emulated recorders of several models: the recorder list, the recorder check, the answers
// for every kind of disc, the drive speed, the engine's pending errors, and the selected
// disc's size as the shared helpers show it.

#include "binding/EngineBinding.h"
#include "core/program/ProgramContext.h"
#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/testing/CountingBusyPointer.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScopedEnvironment.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/texts/SizeText.h"
#include "drives/BoundEngine.h"
#include "drives/DeviceDialogRunner.h"
#include "drives/DeviceServices.h"
#include "drives/DiscChecks.h"
#include "drives/DriveErrorText.h"
#include "drives/DriveSpeed.h"
#include "drives/EngineCodes.h"
#include "drives/RecorderCheck.h"
#include "drives/Recorders.h"
#include "emulator/Emulator.h"
#include "emulator/MediumState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <fstream>
#include <functional>
#include <memory>

namespace {

using emu::MediumKind;
using emu::MediumSource;
using emu::MediumState;
namespace media = drives::media;

// Leaves the device dialog empty, so DeviceServices can be built without showing any dialog.
class NoDialog final : public drives::DeviceDialogRunner {
public:
    void runDeviceDialog() override {}
};

// Emulated recorders E (DVD and DVD+R DL), F (CD), G (a DVD reader), H (an older CD-R
// recorder) and I (DVD, no DL). The engine library is loaded by the first call, after the
// environment names the emulator, and unloaded when the test ends.
class EmulatedRecorders : public ::testing::Test {
protected:
    // Puts five recorders in the "emu" folder and makes an "empty" folder with none. Both exist
    // before any test calls load(), which chooses between them.
    EmulatedRecorders() {
        emu::Emulator emulator(dir / "emu");
        for (const auto& [letter, model] :
             {std::pair{'E', "dvd-rw-dl"}, std::pair{'F', "cd-rw"}, std::pair{'G', "dvd-rom"},
              std::pair{'H', "legacy-cd-r"}, std::pair{'I', "dvd-rw"}}) {
            emu::DriveConfig config;
            config.letter = letter;
            config.model = model;
            emulator.addDrive(config);
        }
        std::filesystem::create_directories(dir / "empty");
    }

    // Binds the library with the emulator of `folder` ("emu" or "empty").
    void load(const char* folder = "emu") {
        // Set before the binding is made, so the library finds the chosen folder when its first
        // call loads it. Members are destroyed in reverse order of declaration: recorders, engine
        // and binding go first, and the variable is unset last.
        emulatorVariable = std::make_unique<core::ScopedEnvironment>(
            emu::kEmulatorEnvironmentVariable, QByteArray::fromStdString((dir / folder).string()));
        // A second load() call replaces the binding, engine and recorders, and resets the
        // environment variable through the new scoped object.
        binding = std::make_unique<binding::EngineBinding>(
            std::vector<std::string>{DISCWRIGHT_LIBRARY_PATH});
        engine = std::make_unique<drives::BoundEngine>(*binding);
        recorders = std::make_unique<drives::Recorders>(*engine);
    }

    // Each call opens a new handle on the "emu" folder, whether or not load() has run.
    std::unique_ptr<emu::EmulatedDrive> drive(char letter) const {
        return emu::Emulator(dir / "emu").open(letter);
    }

    // A small ISO 9660 image of one file, made by genisoimage.
    std::filesystem::path isoImage() const {
        const auto tree = dir / "tree";
        std::filesystem::create_directories(tree);
        std::ofstream(tree / "a.txt") << "data";
        const auto image = dir / "data.iso";
        const QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-J"),
                                    QStringLiteral("-o"), QString::fromStdString(image.string()),
                                    QString::fromStdString(tree.string())};
        EXPECT_EQ(QProcess::execute(QStringLiteral("genisoimage"), arguments), 0);
        return image;
    }

    // Makes the given letters the recorders in use and runs the check for the disc type. It passes
    // the rig's gate, prompt and busy pointer, so the tests can afterwards read the messages and
    // the busy count.
    bool check(const core::RecorderSet& configured, int discType) {
        recorderSets.inUse = configured;
        return drives::checkDrivesForDiscType(gate, recorderSets, *recorders, prompt, &busy,
                                              discType);
    }

    testsupport::TempDir dir;
    // Set for the fixture's life, before the engine is loaded.
    core::ScopedEnvironment virtualTime{"DISCWRIGHT_TEST_VIRTUAL_TIME", "1"};
    core::ScopedEnvironment commandLog{"DISCWRIGHT_COMMAND_LOG",
                                       QByteArray::fromStdString((dir / "command.log").string())};
    std::unique_ptr<core::ScopedEnvironment> emulatorVariable;
    std::unique_ptr<binding::EngineBinding> binding;
    std::unique_ptr<drives::BoundEngine> engine;
    std::unique_ptr<drives::Recorders> recorders;
    core::ProgramContext context;
    core::UiGate gate;
    core::RecorderSets recorderSets;
    core::ScriptedMessagePrompt prompt;
    core::CountingBusyPointer busy;
};

// Reader G is absent from the list; the four recorders appear in letter order.
TEST_F(EmulatedRecorders, TheListNamesTheRecordersAndPassesOverTheReader) {
    load();
    EXPECT_EQ(recorders->initializeEngine(), 1);
    EXPECT_EQ(recorders->enumerateRecorders().entries(),
              (QStringList{"E: DWEMU DVD-RW DL RECORD", "F: DWEMU CD-RW RECORDER",
                           "H: DWEMU LEGACY CD-R", "I: DWEMU DVD-RW RECORDER"}));
}

// Disc type 1 is named "DVD 4.7GB" and type 2 "DVD+R DL" in the messages. Type 0 passes even with
// CD-only F and H configured.
TEST_F(EmulatedRecorders, TheCheckFindsTheConfiguredRecordersAndWhatTheyWrite) {
    load();
    EXPECT_TRUE(check({u'E', u'F', u'H'}, 0));
    // Four recorders are scanned, which matches the list without reader G.
    EXPECT_EQ(recorderSets.scanned.size(), 4);
    EXPECT_TRUE(check({u'E'}, 2));
    EXPECT_TRUE(check({u'E', u'I'}, 1));
    EXPECT_TRUE(prompt.requests().empty());

    EXPECT_FALSE(check({u'E', u'F'}, 1));
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Current drive (F:) is not capable of recording data to DVD 4.7GB.\n"
                             "Please change device setting or change the disc type."));
    EXPECT_FALSE(check({u'I', u'H', u'E'}, 2));
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_EQ(prompt.requests()[1].text,
              QStringLiteral("Current drive (I:H:) is not capable of recording data to DVD+R DL.\n"
                             "Please change device setting or change the disc type."));

    // While a modal dialog is open, the check fails without a message.
    gate.modalDialogOpen = true;
    EXPECT_FALSE(check({u'F'}, 1));
    gate.modalDialogOpen = false;
    // A reader, an absent letter and an empty set also fail without a message. The busy pointer
    // ends with no open count.
    EXPECT_FALSE(check({u'G'}, 0)) << "a reader is no recorder";
    EXPECT_FALSE(check({u'Z'}, 1));
    EXPECT_FALSE(check({}, 0));
    EXPECT_EQ(prompt.requests().size(), 2u) << "no further message";
    EXPECT_EQ(busy.open, 0);
}

// With no recorders, initialisation returns 0, and the check fails without a message and leaves
// the scanned list empty.
TEST_F(EmulatedRecorders, WithoutARecorderTheListIsEmptyAndTheCheckFails) {
    load("empty");
    EXPECT_EQ(recorders->initializeEngine(), 0);
    EXPECT_TRUE(recorders->enumerateRecorders().isEmpty());
    EXPECT_FALSE(check({u'E'}, 0));
    EXPECT_TRUE(recorderSets.scanned.isEmpty());
    EXPECT_TRUE(prompt.requests().empty());
}

// Each case empties E, loads a disc and checks the engine's code, its type name, the name with
// capacity label, and the blank and writable answers.
TEST_F(EmulatedRecorders, EveryKindOfDiscGetsItsNameLabelAndChecks) {
    using Loader = std::function<void(emu::EmulatedDrive&)>;
    // A blank disc from the emulator; formatted matters only for DVD-RW (restricted overwrite) and
    // DVD+RW.
    const auto blank = [](MediumKind kind, bool formatted = false) -> Loader {
        return [=](emu::EmulatedDrive& d) {
            d.insert(MediumSource::blank(kind, formatted));
        };
    };
    const auto disc = [](std::function<MediumState()> make) -> Loader {
        return [=](emu::EmulatedDrive& d) {
            d.insert(make());
        };
    };
    struct Case {
        const char* name;
        Loader load;
        int code;
        const char* type;
        const char* label;
        bool blank, writable;
    };
    const Case cases[] = {
        {"no disc", nullptr, media::kNone, "", " 700MB", true, false},
        {"blank CD-R", blank(MediumKind::CdR), media::kCdR, "CD-R", " 700MB", true, true},
        {"blank CD-RW", blank(MediumKind::CdRw), media::kCdRw, "CD-RW", " 700MB", true, true},
        {"CD-R with a session", disc([] {
             MediumState m = MediumState::blank(MediumKind::CdR);
             m.addClosedSession(1000);
             return m;
         }),
         media::kCdR, "CD-R", " 700MB", false, true},
        {"finalized CD-R", disc([] { return MediumState::closedDisc(MediumKind::CdR, 1000); }),
         media::kCdR, "CD-R", " 700MB", false, false},
        {"CD-ROM", disc([] { return MediumState::closedDisc(MediumKind::CdRom, 1000); }),
         media::kCdRom, "CD-ROM", "", false, false},
        {"DVD-ROM", disc([] { return MediumState::closedDisc(MediumKind::DvdRom, 5000); }),
         media::kDvdRom, "DVD-ROM", "", false, false},
        {"blank DVD-R", blank(MediumKind::DvdR), media::kDvdR, "DVD-R", " 4.7GB", true, true},
        {"blank DVD-RW", blank(MediumKind::DvdRw), media::kDvdRwSequential, "DVD-RW", " 4.7GB",
         true, true},
        {"DVD-RW in restricted overwrite", blank(MediumKind::DvdRw, true), media::kDvdRwRestricted,
         "DVD-RW", " 4.7GB", false, true},
        {"empty formatted DVD+RW", blank(MediumKind::DvdPlusRw, true), media::kDvdPlusRw, "DVD+RW",
         " 4.7GB", true, true},
        {"DVD+RW with data",
         [this](emu::EmulatedDrive& d) {
             // Needs genisoimage, because the data comes from a real ISO image.
             d.insert(MediumSource::image(isoImage(), MediumKind::DvdPlusRw));
         },
         media::kDvdPlusRw, "DVD+RW", " 4.7GB", false, true},
        {"unformatted DVD+RW", blank(MediumKind::DvdPlusRw, false), media::kDvdPlusRw, "DVD+RW",
         " 4.7GB", false, true},
        {"blank DVD+R", blank(MediumKind::DvdPlusR), media::kDvdPlusR, "DVD+R", " 4.7GB", true,
         true},
        {"blank DVD+R DL", blank(MediumKind::DvdPlusRDl), media::kDvdPlusRDl, "DVD+R DL", "", true,
         true},
        {"DVD-RAM", blank(MediumKind::DvdRam), media::kDvdRam, "DVD-RAM", " 4.7GB", false, true},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The handle is scoped to this block, so it is dropped at the closing brace, before
            // the engine selects E.
            auto e = drive('E');
            e->remove();
            if (c.load)
                c.load(*e);
        }
        ASSERT_EQ(engine->selectDeviceByLetter('E'), 1);
        const int code = engine->discIs();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(drives::discTypeName(code), QString::fromLatin1(c.type));
        EXPECT_EQ(drives::discTypeName(code) + drives::discCapacityLabel(*engine, code, true),
                  QString::fromLatin1(c.type) + QString::fromLatin1(c.label));
        // The odd answers: no disc counts as blank but not writable, and restricted-overwrite
        // DVD-RW, unformatted DVD+RW and DVD-RAM count as writable but not blank.
        EXPECT_EQ(drives::isDiscBlank(*engine, code), c.blank);
        EXPECT_EQ(drives::isDiscWritable(*engine, code), c.writable);
    }
}

// The discs are put in before load(), so the engine finds them when it starts. When the chosen
// speed is one the drive cannot write the disc at, the reported speed is the next one below it.
TEST_F(EmulatedRecorders, TheDriveTakesTheSpeedOfTheChoice) {
    core::ScopedDisplayLocale locale;
    core::ScriptedEventPump pump;
    drive('E')->insert(MediumSource::blank(MediumKind::DvdPlusR));
    drive('F')->insert(MediumSource::blank(MediumKind::CdRw));
    load();
    struct Case {
        char letter;
        int dvdIndex, cdIndex;
        bool forWriting;
        const char* text;
    };
    const Case cases[] = {
        {'E', 0, 0, true, "Drive speed set to:  16x (22,100 KB/s)"},
        // High asks 12x of a 16x drive, which writes DVD+R at 2x, 4x, 8x and 16x only.
        {'E', 1, 0, true, "Drive speed set to:  8x (11,000 KB/s)"},
        {'E', 12, 0, true, "Drive speed set to:  4x (5,500 KB/s)"},
        {'E', 3, 4, false, "Drive speed set to:  4x (5,500 KB/s)"},
        {'F', 5, 0, true, "Drive speed set to:  48x (8,400 KB/s)"},
        {'F', 0, 27, true, "Drive speed set to:  4x (700 KB/s)"}, // no 6x: the next below
        {'F', 0, 2, false, "Drive speed set to:  24x (4,200 KB/s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letter << c.dvdIndex << c.cdIndex << c.forWriting);
        ASSERT_EQ(engine->selectDeviceByLetter(c.letter), 1);
        // The disc code decides whether the DVD or the CD index applies. For example, E holds a
        // DVD+R, so its cases change with dvdIndex, and F's cases change with cdIndex.
        EXPECT_EQ(drives::applyDriveSpeed(*engine, pump, engine->discIs(), c.dvdIndex, c.cdIndex,
                                          c.forWriting),
                  QString::fromLatin1(c.text));
    }
}

// The three calls return three different texts, so each call uses up the error it reports. The
// engine's own error from the failed burn comes first, then the texts tied to the drive's
// no-medium answer.
TEST_F(EmulatedRecorders, TheErrorTextTakesTheEnginesOwnErrorBeforeTheDrives) {
    load();
    ASSERT_EQ(engine->selectDeviceByLetter('F'), 1);           // no disc
    EXPECT_EQ(binding->burn(nullptr, nullptr, 0, nullptr), 0); // nothing prepared: error 1
    EXPECT_EQ(engine->getTotalBlocksOnDisc(), 0);              // the drive: no medium
    EXPECT_EQ(drives::driveErrorText(*engine), QStringLiteral("Data not prepared ."));
    EXPECT_EQ(drives::driveErrorText(*engine), QStringLiteral("Disc writing failed.")); // 3Ah/00h
    EXPECT_EQ(drives::driveErrorText(*engine), QStringLiteral("Disc may be damaged/corrupted."));
}

TEST_F(EmulatedRecorders, TheSelectedBlankDiscHoldsNothingAndTheTrayIsUnlocked) {
    drive('E')->insert(MediumSource::blank(MediumKind::DvdPlusR));
    load();
    ASSERT_EQ(engine->selectDeviceByLetter('E'), 1);
    // The comment's 4,596,992 KB over 2,298,496 blocks gives 2 KB per block.
    EXPECT_EQ(engine->getTotalBlocksOnDisc(), 2'298'496); // 4,596,992 KB
    EXPECT_TRUE(drives::selectedDiscHoldsNothing(*engine));

    NoDialog dialog;
    drives::DeviceServices services(context, gate, recorderSets, *recorders, prompt, &busy, dialog);
    // The lock is taken directly through the binding; the release goes through DeviceServices, and
    // both are checked on the emulated drive.
    EXPECT_EQ(binding->lockMedium(), 1);
    EXPECT_TRUE(drive('E')->snapshot().state.locked);
    services.unlockMedium();
    EXPECT_FALSE(drive('E')->snapshot().state.locked);
}

} // namespace

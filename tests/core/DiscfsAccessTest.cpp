// Places on discs in emulated drives ("X:\..." read once) looked up through the disc reader, as
// the programs' roots own it.

#include "core/discs/DiscfsAccess.h"
#include "core/discs/SourcePlace.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedEnvironment.h"
#include "emulator/Emulator.h"
#include "tests/support/TempDir.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <span>

namespace {

namespace fs = std::filesystem;
using core::DiscfsAccess;

// Each test gets a temporary folder holding an emulator with drive E and a small tree to burn. The
// tree holds a 123456-byte file, a 5-byte file named Makefile, a name ending in a dot, and an
// empty folder 2020 under Photos. insertDisc turns the tree into disc images; access() builds the
// reader over the emulator.
class DiscfsAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP inside SetUp stops the test body from running, so the tests need genisoimage
        // on the PATH.
        if (QStandardPaths::findExecutable(QStringLiteral("genisoimage")).isEmpty())
            GTEST_SKIP() << "genisoimage is not installed; it writes the discs";
        emu::DriveConfig config;
        config.letter = 'E';
        config.model = "dvd-rw";
        // The drive handle is kept so that tests can open the tray and insert media. Its emulator
        // folder is the same dir / "emulator" that access() and the environment variable point at.
        drive = std::make_unique<emu::EmulatedDrive>(
            emu::Emulator(dir / "emulator").addDrive(config).folder);
        fs::create_directories(dir / "tree" / "Photos" / "2020");
        // The file is 123456 bytes of 'j', so a read near its end has a known count: from offset
        // 123450 only 6 bytes remain.
        std::ofstream(dir / "tree" / "Photos" / "a.jpg") << std::string(123'456, 'j');
        std::ofstream(dir / "tree" / "Makefile") << "all:\n";
        std::ofstream(dir / "tree" / "notes.txt.") << "a dot at the end";
    }

    // A disc of the tree with the label, put into drive E; with Joliet names unless the
    // options say "no Joliet".
    void insertDisc(const QString& label, const QStringList& options = {}) {
        // The image is named after the label, so discs with different labels get separate image
        // files and one never overwrites another.
        const QString image =
            QString::fromStdString((dir / (label.toStdString() + ".iso")).string());
        QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-V"), label,
                              QStringLiteral("-o"), image};
        // kNoJoliet is a marker this helper alone understands: it only drops -J and is never
        // passed to genisoimage. Other options, such as -udf, are passed through unchanged.
        if (!options.contains(kNoJoliet))
            arguments << QStringLiteral("-J");
        for (const QString& option : options)
            if (option != kNoJoliet)
                arguments << option;
        arguments << QString::fromStdString((dir / "tree").string());
        // A fatal assertion in a helper only returns from the helper, so a failed image build
        // leaves the test running on with the previous medium.
        ASSERT_EQ(QProcess::execute(QStringLiteral("genisoimage"), arguments), 0);
        drive->insert(emu::MediumSource::image(image.toStdString(), emu::MediumKind::DvdRom));
    }

    static inline const QString kNoJoliet = QStringLiteral("no Joliet");

    // The drive letter map is built from two folders inside the temporary folder that the fixture
    // never creates, plus the emulator folder. This way only the emulated drives can answer.
    std::shared_ptr<DiscfsAccess> access() {
        return std::make_shared<DiscfsAccess>(
            discfs::DriveLetterMap::build({dir / "no-sys", dir / "no-dev"}, dir / "emulator"));
    }

    testsupport::TempDir dir;
    std::unique_ptr<emu::EmulatedDrive> drive;
};

// Here the map comes from ofSystem instead. The emulator variable points at the fixture's folder,
// and the emulated E is still reached, with its label and a CDFS file system.
TEST_F(DiscfsAccessTest, OverTheSystemsDrivesItReadsTheEmulatedDrives) {
    insertDisc(QStringLiteral("Backup #1"));
    const core::ScopedEnvironment emulator(emu::kEmulatorEnvironmentVariable,
                                           QByteArray::fromStdString((dir / "emulator").string()));
    DiscfsAccess discs(discfs::DriveLetterMap::ofSystem());

    const auto volume = discs.volumeInfo(u'E');
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->label, QStringLiteral("Backup #1"));
    EXPECT_EQ(volume->fileSystem, QStringLiteral("CDFS"));
    EXPECT_TRUE(core::entryAt(*core::sourcePlaceOf(QStringLiteral("e:\\")), discs));
    const auto file =
        core::entryAt(*core::sourcePlaceOf(QStringLiteral("E:\\Photos\\a.jpg")), discs);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size, 123'456);
}

// Names are found as they were written where the disc has Joliet names; on a disc without,
// also by a looser match (letter case, trailing dots), which the entry tells.
TEST_F(DiscfsAccessTest, DrivePathsAreLookedUpOnTheDisc) {
    struct Case {
        const char* path;
        bool exists;
        std::int64_t size; // -1: a folder or nothing
        // Set where the entry is found only by the looser match: letter case or trailing dots
        // differing from the name on the disc.
        bool loose = false;
    };
    // On a Joliet disc only exact names are found. Changing case, adding a dot or dropping the dot
    // of "notes.txt." finds nothing, while a trailing backslash after a folder is accepted.
    const Case joliet[] = {
        {"E:", true, -1},
        {"E:\\", true, -1},
        {"E:\\Photos", true, -1},
        {"E:\\Photos\\", true, -1},
        {"E:\\photos\\", false, -1},
        {"E:\\Photos.", false, -1},
        {"E:\\Photos\\2020", true, -1},
        {"E:\\Photos\\a.jpg", true, 123'456},
        {"e:\\Photos\\a.jpg", true, 123'456},
        {"e:\\PHOTOS\\A.JPG", false, -1},
        {"E:\\Photos\\a.jpg.", false, -1},
        {"E:\\Makefile", true, 5},
        {"E:\\makefile", false, -1},
        {"E:\\notes.txt.", true, 16},
        {"E:\\notes.txt", false, -1},
        {"E:\\Photos/a.jpg", true, 123'456}, // "/" in a disc place's text is read as "\"
        {"E:/Photos/a.jpg", true, 123'456},
        {"E:\\Photos\\b.jpg", false, -1},
        {"E:\\Photos\\a.jpg\\x", false, -1},
        {"F:\\Photos", false, -1},
        {"F:", false, -1},
    };
    // The ISO names are upper case. Written that way, or with the single dot the format adds to
    // MAKEFILE, they match exactly. Lower case or extra trailing dots still find the entry, but
    // mark it as a loose match.
    const Case plainIso[] = {
        {"E:\\PHOTOS\\A.JPG", true, 123'456},
        {"E:\\Photos\\a.jpg", true, 123'456, true},
        {"E:\\PHOTOS\\A.JPG..", true, 123'456, true},
        {"E:\\MAKEFILE", true, 5}, // the dot rule's dot
        {"E:\\MAKEFILE.", true, 5},
        {"E:\\Makefile", true, 5, true},
        {"E:\\photos\\2020", true, -1, true},
        {"E:\\Photos\\b.jpg", false, -1},
    };
    for (const bool withJoliet : {true, false}) {
        SCOPED_TRACE(withJoliet ? "Joliet names" : "plain ISO 9660 names");
        // The tray is opened first so that the second pass replaces the first pass's disc.
        drive->openTray();
        // Each its own image file: the drive reads the one it was given.
        if (withJoliet)
            insertDisc(QStringLiteral("Backup #1"));
        else
            insertDisc(QStringLiteral("Backup #9"), {kNoJoliet});
        const auto discs = access();
        for (const Case& c :
             withJoliet ? std::span<const Case>(joliet) : std::span<const Case>(plainIso)) {
            const core::SourcePlace place =
                core::sourcePlaceOf(QString::fromUtf8(c.path)).value_or(QString());
            ASSERT_TRUE(std::holds_alternative<core::DiscPlace>(place)) << c.path;
            const auto found = core::entryAt(place, *discs);
            EXPECT_EQ(found.has_value(), c.exists) << c.path;
            // Folders and absent entries both collapse to -1, so one size column covers files,
            // folders and misses.
            EXPECT_EQ(found && !found->isFolder ? found->size : -1, c.size) << c.path;
            const auto& disc = std::get<core::DiscPlace>(place);
            // looseMatch is only reported by the reader's own entry lookup, so it is asked
            // directly with the parsed letter and path.
            const auto entry = discs->entry(disc.letter, disc.pathOnDisc);
            EXPECT_EQ(entry && entry->looseMatch, c.loose) << c.path;
        }
        EXPECT_FALSE(discs->volumeInfo(u'F'));
    }
}

// Drives I and S hold discs; "ı" and "ſ", whose upper case is "I" and "S", name neither, nor
// does the Kelvin sign, whose lower case is "k". The letters themselves reach them in either case.
TEST_F(DiscfsAccessTest, OnlyAsciiLettersNameADrive) {
    // Drives I, S and K are added beside E, each loaded with the image that insertDisc wrote. The
    // non-ASCII letters below then have real drives that their case mapping could wrongly reach.
    insertDisc(QStringLiteral("Backup #1"));
    std::vector<std::unique_ptr<emu::EmulatedDrive>> others;
    for (const char letter : {'I', 'S', 'K'}) {
        emu::DriveConfig config;
        config.letter = letter;
        config.model = "dvd-rw";
        others.push_back(std::make_unique<emu::EmulatedDrive>(
            emu::Emulator(dir / "emulator").addDrive(config).folder));
        others.back()->insert(
            emu::MediumSource::image((dir / "Backup #1.iso").string(), emu::MediumKind::DvdRom));
    }
    const auto discs = access();
    for (const char16_t letter : {u'I', u'i', u'S', u's', u'K', u'k'}) {
        EXPECT_TRUE(discs->volumeInfo(letter)) << int(letter);
        EXPECT_TRUE(discs->entry(letter, QStringLiteral("\\Makefile"))) << int(letter);
    }
    // For each of these characters, every reader call refuses, and the text with a colon does not
    // parse as a place at all.
    for (const char16_t letter : {u'\u0131', u'\u017F', u'\u212A'}) {
        EXPECT_FALSE(discs->volumeInfo(letter)) << int(letter);
        EXPECT_FALSE(discs->entry(letter, QStringLiteral("\\Makefile"))) << int(letter);
        std::array<char, 8> bytes{};
        EXPECT_FALSE(discs->read(letter, QStringLiteral("\\Makefile"), 0, bytes)) << int(letter);
        EXPECT_FALSE(discs->open(letter, QStringLiteral("\\Makefile"))) << int(letter);
        const QString text = QString(QChar(letter)) + QStringLiteral(":\\Makefile");
        EXPECT_FALSE(core::sourcePlaceOf(text)) << int(letter);
    }
}

// The root is listed in the order expected here, with folders marked by a trailing backslash.
// Lookups by a wrong case, of a file, or on an empty drive list nothing.
TEST_F(DiscfsAccessTest, FoldersAreListedAndFilesReadByOffset) {
    insertDisc(QStringLiteral("Backup #1"));
    const auto discs = access();
    const auto root = discs->list(u'E', QStringLiteral("\\"));
    ASSERT_TRUE(root);
    QStringList names;
    for (const core::NamedDiscEntry& entry : *root)
        names << entry.name + (entry.entry.isFolder ? QStringLiteral("\\") : QString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Makefile"), QStringLiteral("Photos\\"),
                                  QStringLiteral("notes.txt.")}))
        << "a dot that is part of the name is shown";
    const auto photos = discs->list(u'E', QStringLiteral("\\Photos"));
    ASSERT_TRUE(photos);
    ASSERT_EQ(photos->size(), 2u);
    EXPECT_FALSE(discs->list(u'E', QStringLiteral("\\photos")));
    EXPECT_FALSE(discs->list(u'E', QStringLiteral("\\Makefile")));
    EXPECT_FALSE(discs->list(u'F', QStringLiteral("\\")));

    const auto file = discs->entry(u'E', QStringLiteral("\\Photos\\a.jpg"));
    ASSERT_TRUE(file);
    EXPECT_GT(file->modifiedUtc, 0) << "the disc records the file's time";
    std::array<char, 10> bytes{};
    // The buffer holds 10 bytes, but only 6 remain after offset 123450, so the count returned is 6
    // and the rest of the buffer is not filled from the file.
    EXPECT_EQ(discs->read(u'E', QStringLiteral("\\Photos\\a.jpg"), 123'450, bytes),
              std::optional<std::size_t>(6));
    EXPECT_EQ(std::string(bytes.data(), 6), "jjjjjj");
    EXPECT_EQ(discs->read(u'E', QStringLiteral("\\Makefile"), 0, bytes),
              std::optional<std::size_t>(5));
    EXPECT_EQ(std::string(bytes.data(), 5), "all:\n");
    // Reading a folder or a missing path returns no count at all, rather than zero bytes.
    EXPECT_FALSE(discs->read(u'E', QStringLiteral("\\Photos"), 0, bytes)) << "a folder";
    EXPECT_FALSE(discs->read(u'E', QStringLiteral("\\none"), 0, bytes));
}

// A disc without Joliet names lists its ISO 9660 names, a file's without the dot the format
// gives a name that has none.
TEST_F(DiscfsAccessTest, APlainIsoDiscListsItsNamesWithoutTheDotRulesDot) {
    // Without Joliet, the root lists upper-case ISO names; per this expectation, "notes.txt."
    // appears as "NOTES.TXT_".
    insertDisc(QStringLiteral("Backup #1"), {kNoJoliet});
    const auto root = access()->list(u'E', QStringLiteral("\\"));
    ASSERT_TRUE(root);
    QStringList names;
    for (const core::NamedDiscEntry& entry : *root)
        names << entry.name + (entry.entry.isFolder ? QStringLiteral("\\") : QString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("MAKEFILE"), QStringLiteral("NOTES.TXT_"),
                                  QStringLiteral("PHOTOS\\")}));
}

// open returns a handle whose entry matches the path lookup. At each offset, up to 123456 and past
// the end at 200000, a read by handle must give the same count and bytes as a read by path.
TEST_F(DiscfsAccessTest, AnOpenedFileReadsTheBytesOfItsPathUntilTheDiscChanges) {
    insertDisc(QStringLiteral("Backup #1"));
    const auto discs = access();
    const auto file = discs->open(u'E', QStringLiteral("\\Photos\\a.jpg"));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->entry().isFolder);
    EXPECT_EQ(file->entry().size, 123'456);
    EXPECT_EQ(file->entry().modifiedUtc,
              discs->entry(u'E', QStringLiteral("\\Photos\\a.jpg"))->modifiedUtc);
    for (const std::int64_t offset : {std::int64_t{0}, std::int64_t{2047}, std::int64_t{123'450},
                                      std::int64_t{123'456}, std::int64_t{200'000}}) {
        std::array<char, 4096> byHandle{};
        std::array<char, 4096> byPath{};
        const auto count = file->read(offset, byHandle);
        ASSERT_EQ(count, discs->read(u'E', QStringLiteral("\\Photos\\a.jpg"), offset, byPath))
            << offset;
        EXPECT_EQ(std::string(byHandle.data(), *count), std::string(byPath.data(), *count));
    }
    std::array<char, 8> bytes{};
    // A negative offset is refused by the handle.
    EXPECT_FALSE(file->read(-1, bytes));
    const auto folder = discs->open(u'E', QStringLiteral("\\Photos\\2020"));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->entry().isFolder);
    EXPECT_FALSE(folder->read(0, bytes)) << "a folder";
    EXPECT_FALSE(discs->open(u'E', QStringLiteral("\\Photos\\b.jpg")));
    EXPECT_FALSE(discs->open(u'F', QStringLiteral("\\Makefile")));

    // The same sectors of another disc hold something else.
    const auto makefile = discs->open(u'E', QStringLiteral("\\Makefile"));
    ASSERT_TRUE(makefile);
    ASSERT_EQ(makefile->read(0, bytes), std::optional<std::size_t>(5));
    // After the disc is swapped, the old handle refuses to read even though the new disc has a
    // Makefile too. A read by path goes to the new disc and still returns 5 bytes.
    drive->openTray();
    insertDisc(QStringLiteral("Backup #2"), {QStringLiteral("-udf")});
    EXPECT_FALSE(makefile->read(0, bytes));
    EXPECT_EQ(discs->read(u'E', QStringLiteral("\\Makefile"), 0, bytes),
              std::optional<std::size_t>(5));
}

// The same reader notices an open tray and then a new disc without being rebuilt. Lookups fail
// while the drive is empty.
TEST_F(DiscfsAccessTest, AnotherDiscInTheDriveIsSeen) {
    insertDisc(QStringLiteral("Backup #1"));
    const auto discs = access();
    ASSERT_TRUE(discs->volumeInfo(u'E'));
    EXPECT_EQ(discs->volumeInfo(u'E')->label, QStringLiteral("Backup #1"));

    drive->openTray();
    EXPECT_FALSE(discs->volumeInfo(u'E'));
    EXPECT_FALSE(discs->entry(u'E', QStringLiteral("\\")));
    EXPECT_FALSE(discs->entry(u'E', QStringLiteral("\\Makefile")));

    insertDisc(QStringLiteral("Backup #2"), {QStringLiteral("-udf")});
    const auto volume = discs->volumeInfo(u'e');
    ASSERT_TRUE(volume) << "a drive's letter in either case";
    EXPECT_EQ(volume->label, QStringLiteral("Backup #2"));
    EXPECT_EQ(volume->fileSystem, QStringLiteral("UDF"));
    EXPECT_TRUE(discs->entry(u'E', QStringLiteral("\\Makefile")));
}

// useUsersEmulatedRecorders sets the variable to XDG_DATA_HOME plus discwright/emulator only when
// the variable is unset and that folder exists. Any value already set is left as it is, including
// an empty one.
TEST(UsersEmulatedRecorders, AreUsedWhenTheVariableIsNotSet) {
    testsupport::TempDir dir;
    const QByteArray data = QByteArray::fromStdString(dir.path().string());
    const QByteArray folder = data + "/discwright/emulator";
    const char* variable = emu::kEmulatorEnvironmentVariable;
    const core::ScopedEnvironment dataHome("XDG_DATA_HOME", data);
    {
        const core::ScopedEnvironment unset(variable, "");
        // qunsetenv removes the variable entirely, since an empty value counts as set, as the loop
        // below checks.
        qunsetenv(variable);
        core::useUsersEmulatedRecorders();
        EXPECT_FALSE(qEnvironmentVariableIsSet(variable)) << "no folder prepared";
        fs::create_directories(folder.toStdString());
        core::useUsersEmulatedRecorders();
        EXPECT_EQ(qgetenv(variable), folder);
    }
    for (const QByteArray& set : {QByteArray(), QByteArray("/elsewhere")}) {
        const core::ScopedEnvironment chosen(variable, set);
        core::useUsersEmulatedRecorders();
        EXPECT_EQ(qgetenv(variable), set) << "an empty value switches them off";
    }
}

} // namespace

/*
 * Tests reading and writing settings files, through the free functions readIniValue,
 * readIniNumber, readIniYesNo and writeIniValue and through IniFile itself. Each test writes its
 * input with the fixture's write helper in a QTemporaryDir and compares raw bytes with read. The
 * tests cover number and yes/no parsing, case-insensitive names where the first occurrence wins,
 * cutting values at 511 characters, defaults for missing, unreadable, non-regular or oversized
 * files, byte-exact rewrites that change only one key, refusal of values that would add lines,
 * quoting of values the read rules would alter, and saves that leave nothing behind when they
 * fail.
 */
#include "core/settings/IniFile.h"
#include "core/settings/IniValues.h"
#include "core/testing/QtPrinters.h"
#include "tests/support/BoundedRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using core::IniFile;

class IniFileTest : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT cannot be used in a function that returns a value; the
    // file is closed on return, so its bytes are on disk before the test reads them.
    QString write(const QByteArray& content, const QString& name = QStringLiteral("s.dat")) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QByteArray read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadRules) {
    const QString file = write("[Backup]\n"
                               "Mixed=25abc\n"
                               "Five=5\n"
                               "Letters=abc\n"
                               "Minus=-9\n"
                               "Ten=10\n"
                               "MinusOne=-1\n"
                               "XOne=x1\n"
                               "Empty=\n"
                               "Blanks =  padded value  \n"
                               "Quoted=\"  kept  \"\n");
    // numLen caps the characters read: Mixed "25abc" with 2 gives 25, Ten with 1 gives 1 and with
    // 5 gives 10, MinusOne with 1 reads only "-" and gives 0, Letters gives 0 instead of its
    // default 7, and an empty value takes its default 12.
    struct Case {
        const char* key;
        const char* defaultText;
        int numLen;
        int expected;
    } numbers[] = {
        {"Missing", "1", 1, 1}, {"Mixed", "0", 2, 25}, {"Five", "0", 3, 5},
        {"Letters", "7", 1, 0}, {"Minus", "0", 2, -9}, {"Ten", "0", 1, 1},
        {"Empty", "12", 2, 12}, {"Ten", "0", 5, 10},   {"MinusOne", "0", 1, 0},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(core::readIniNumber(QStringLiteral("Backup"), QString::fromLatin1(c.key),
                                      QString::fromLatin1(c.defaultText), file, c.numLen),
                  c.expected)
            << c.key;

    // The cases show yes when the value begins with 1 (Ten counts), no for 5, -1 and x1, and the
    // default "1" when the key is missing.
    const std::pair<const char*, bool> yesNo[] = {
        {"Ten", true}, {"MinusOne", false}, {"XOne", false}, {"Five", false}, {"Missing", true}};
    for (const auto& [key, expected] : yesNo)
        EXPECT_EQ(core::readIniYesNo(QStringLiteral("Backup"), QString::fromLatin1(key),
                                     QStringLiteral("1"), file),
                  expected)
            << key;

    // Blanks around the key and the value are dropped, one pair of quotes is taken off with the
    // blanks inside kept, an empty value falls back to its default, and so does a missing section.
    EXPECT_EQ(core::readIniValue("Backup", "Blanks", "", file), QStringLiteral("padded value"));
    EXPECT_EQ(core::readIniValue("Backup", "Quoted", "", file), QStringLiteral("  kept  "));
    EXPECT_EQ(core::readIniValue("Backup", "Empty", "fallback", file), QStringLiteral("fallback"));
    EXPECT_EQ(core::readIniValue("Nowhere", "Five", "d", file), QStringLiteral("d"));
}

TEST_F(IniFileTest, NamesCompareWithoutCaseAndTheFirstOccurrenceCounts) {
    const QString file = write("; comment=ignored\n"
                               "[backup]\n"
                               "JOBPATH=/first\n"
                               "jobpath=/second\n"
                               "[Backup]\n"
                               "Other=x\n");
    // The first [backup] section is the one searched and its first JobPath wins; Other in the
    // second [Backup] is never found, and the comment line is not read as a key.
    EXPECT_EQ(core::readIniValue("BACKUP", "JobPath", "", file), QStringLiteral("/first"));
    EXPECT_EQ(core::readIniValue("Backup", "Other", "none", file), QStringLiteral("none"));
    EXPECT_EQ(core::readIniValue("", "; comment", "none", file), QStringLiteral("none"));
}

TEST_F(IniFileTest, LongValuesComeBackCutTo511Characters) {
    const QByteArray value(600, 'v');
    const QString file = write("[Restore]\nTarget=" + value + "\n");
    // 600 characters come back as the first 511.
    EXPECT_EQ(core::readIniValue("Restore", "Target", "", file).size(), 511);

    // A cut never leaves half of a character outside the basic plane.
    const QString wide = QString(510, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + u'z';
    const QString file2 = write("[Restore]\nTarget=" + wide.toUtf8() + "\n", "wide.dat");
    // The emoji takes UTF-16 positions 511 and 512, so a cut at 511 would split it; the whole
    // character is dropped and only the 510 letters remain.
    EXPECT_EQ(core::readIniValue("Restore", "Target", "", file2), QString(510, u'a'));
}

TEST_F(IniFileTest, MissingAndUnreadableFiles) {
    const QString missing = dir.filePath(QStringLiteral("none.dat"));
    EXPECT_EQ(core::readIniNumber("Backup", "SplitSize", "2", missing, 2), 2);
    EXPECT_EQ(core::readIniValue("Backup", "JobPath", "/home", missing), QStringLiteral("/home"));

    // A file that cannot be read gives the defaults, as a missing one does, and is
    // never replaced by a write.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
    // A folder with a settings-file name cannot be read, so every read gives its default.
    const QString unreadable = dir.filePath(QStringLiteral("folder.dat"));
    EXPECT_EQ(core::readIniValue("Backup", "JobPath", "/home", unreadable),
              QStringLiteral("/home"));
    EXPECT_EQ(core::readIniNumber("Backup", "SplitSize", "2", unreadable, 2), 2);
    EXPECT_TRUE(core::readIniYesNo("Action", "PlaySound", "1", unreadable));
    // The write is refused and the folder is left as it was.
    EXPECT_FALSE(core::writeIniValue("Backup", "SplitSize", "3", unreadable));
    EXPECT_TRUE(QFileInfo(unreadable).isDir());
}

// A settings file that is a FIFO, a link to a device that never ends, or larger than any
// settings file: none is read (in bounded memory and time), each gives the defaults with the
// reason, and none is written over.
TEST_F(IniFileTest, OnlyARegularFileOfBoundedSizeIsRead) {
    const QString fifo = dir.filePath(QStringLiteral("fifo.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.dat"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString large = write("[Backup]\nSplitSize=7\n", QStringLiteral("large.dat"));
    // Resizing makes a sparse file one byte over kMaxFileBytes without writing 4 MB of data; the
    // expected message reads 4.0 MB.
    ASSERT_TRUE(QFile(large).resize(IniFile::kMaxFileBytes + 1)); // sparse
    const std::pair<QString, QString> cases[] = {
        {fifo, QStringLiteral("the file is not a regular file")},
        {zero, QStringLiteral("the file is not a regular file")},
        {large, QStringLiteral("the file is larger than 4.0 MB")},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        // The load runs with 128 MiB and 20 seconds as its limits; it returns 1 when the read
        // failed, and that comes back as the exit code.
        const testsupport::BoundedRun run = testsupport::runBounded(
            [&path = path] { return IniFile::load(path).readFailed() ? 1 : 0; },
            std::size_t(128) << 20, std::chrono::seconds(20));
        EXPECT_FALSE(run.overMemory);
        EXPECT_FALSE(run.overTime);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);

        // Loaded again in this process to check the reason, the default used in place of the
        // stored 7, and the refused write.
        const IniFile ini = IniFile::load(path);
        EXPECT_EQ(ini.readError(), reason);
        EXPECT_EQ(ini.readNumber("Backup", "SplitSize", "2", 2), 2);
        EXPECT_FALSE(core::writeIniValue("Backup", "SplitSize", "3", path));
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    // After the refused write the FIFO is still a FIFO and has not been replaced by a regular
    // file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniFileTest, WritingChangesOnlyTheKeyAndKeepsEverythingElse) {
    const QString file = write("; settings\r\n"
                               "[Action]\r\n"
                               "PlaySound = 1\r\n"
                               "\r\n"
                               "[Backup]\r\n"
                               "weird line without equals\r\n"
                               "Finalize=0\r\n"
                               "\r\n");
    EXPECT_TRUE(core::writeIniValue("action", "playsound", "0", file));
    EXPECT_TRUE(core::writeIniValue("Action", "SystemTray", "1", file));
    EXPECT_TRUE(core::writeIniValue("Restore", "Target", "/data/restore", file));
    // Only the PlaySound line is rewritten, with the stored spelling and no blanks around '=';
    // SystemTray goes at the end of [Action], before its blank line; the new [Restore] section is
    // appended, and CRLF line ends follow the file's own.
    EXPECT_EQ(read(file), QByteArray("; settings\r\n"
                                     "[Action]\r\n"
                                     "PlaySound=0\r\n"
                                     "SystemTray=1\r\n"
                                     "\r\n"
                                     "[Backup]\r\n"
                                     "weird line without equals\r\n"
                                     "Finalize=0\r\n"
                                     "\r\n"
                                     "[Restore]\r\n"
                                     "Target=/data/restore\r\n"));
}

TEST_F(IniFileTest, ANewFileGetsItsSectionsInWriteOrder) {
    const QString file = dir.filePath(QStringLiteral("new.dat"));
    EXPECT_TRUE(core::writeIniValue("Backup", "JobPath", "/home/u/jobs", file));
    EXPECT_TRUE(core::writeIniValue("Browser", "Default", "/home/u", file));
    EXPECT_TRUE(core::writeIniValue("Backup", "M3UPath", "/music", file));
    // A new file uses LF, the second write to Backup joins the existing section, and a blank line
    // separates the sections.
    EXPECT_EQ(read(file), QByteArray("[Backup]\n"
                                     "JobPath=/home/u/jobs\n"
                                     "M3UPath=/music\n"
                                     "\n"
                                     "[Browser]\n"
                                     "Default=/home/u\n"));
}

TEST_F(IniFileTest, ValuesThatWouldAddLinesAreNotWritten) {
    const QString file = write("[Restore]\nTarget=/old\n");
    // LF, CR and NUL would each end the line early, so all three are refused; so are a section
    // name holding ']' and a newline, and a key holding '='; the file stays byte for byte the
    // same.
    const QString refused[] = {QStringLiteral("/new\n[Action]\nPlaySound=0"),
                               QStringLiteral("/new\rX=1"), QStringLiteral("/new") + QChar(u'\0')};
    for (const QString& value : refused)
        EXPECT_FALSE(core::writeIniValue("Restore", "Target", value, file));
    EXPECT_FALSE(core::writeIniValue("Restore]\n[Action", "Target", "/x", file));
    EXPECT_FALSE(core::writeIniValue("Restore", "Target=x", "/x", file));
    EXPECT_EQ(read(file), QByteArray("[Restore]\nTarget=/old\n"));

    // In a batch only the refused key is left out.
    IniFile ini = IniFile::load(file);
    // In a batch the refused key returns false, the accepted one true, and save writes only the
    // accepted key.
    EXPECT_FALSE(
        ini.setValue(QStringLiteral("Restore"), QStringLiteral("Target"), QStringLiteral("a\nb")));
    EXPECT_TRUE(
        ini.setValue(QStringLiteral("Restore"), QStringLiteral("Default"), QStringLiteral("3")));
    EXPECT_TRUE(ini.save(file));
    EXPECT_EQ(read(file), QByteArray("[Restore]\nTarget=/old\nDefault=3\n"));
}

TEST_F(IniFileTest, ValuesTheReadRulesWouldChangeComeBackAsTheyWereWritten) {
    // Linux folder names may begin or end with blanks or be quoted; the read rules drop
    // blanks around a value and one pair of quotes, so such a value is written quoted.
    const QString file = write("[Restore]\nTarget=/old\n");
    // Leading or trailing blanks or tabs, double or single quotes around the value, and lone
    // quotes would all be altered by the read rules, so the writer quotes each of them to read
    // back exactly as given.
    const QString values[] = {
        QStringLiteral("/mnt/backup "), QStringLiteral(" /lead"), QStringLiteral("\"/q\""),
        QStringLiteral("'/s'"),         QStringLiteral("/tab\t"), QStringLiteral("\""),
        QStringLiteral("\"\""),
    };
    for (const QString& value : values) {
        ASSERT_TRUE(core::writeIniValue("Restore", "Target", value, file));
        EXPECT_EQ(core::readIniValue("Restore", "Target", "x", file), value) << value.toStdString();
    }
    // Everything else is written as it is.
    ASSERT_TRUE(core::writeIniValue("Restore", "Target", "/a b/c\"d", file));
    // A blank or a quote inside the value is not something the read rules change, so the value is
    // written bare.
    EXPECT_EQ(read(file), QByteArray("[Restore]\nTarget=/a b/c\"d\n"));
}

TEST_F(IniFileTest, NonUtf8BytesOfOtherLinesSurviveARewrite) {
    // \xE9 on its own is not valid UTF-8, yet rewriting another key keeps that line byte for byte.
    const QString file = write("[Backup]\nJobPath=/caf\xE9\nFinalize=0\n");
    EXPECT_TRUE(core::writeIniValue("Backup", "Finalize", "1", file));
    EXPECT_EQ(read(file), QByteArray("[Backup]\nJobPath=/caf\xE9\nFinalize=1\n"));
}

TEST_F(IniFileTest, AFailedSaveLeavesNoFileBehind) {
    const QString file = dir.filePath(QStringLiteral("missing-folder/s.dat"));
    EXPECT_FALSE(core::writeIniValue("Backup", "Finalize", "1", file));
    QString why;
    EXPECT_FALSE(IniFile::load(file).save(file, &why));
    // The prefix is 28 characters long, and the size check below requires a cause after it.
    EXPECT_TRUE(why.startsWith(QStringLiteral("the file cannot be written: ")))
        << why.toStdString();
    EXPECT_GT(why.size(), 28);
    EXPECT_FALSE(QFile::exists(file));
    // The folder is empty, so a failed save leaves neither the settings file nor any temporary
    // file behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

} // namespace

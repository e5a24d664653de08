// Loading backup index files: archives in every encryption and plain texts are read into the
// index lines; every malformed or hostile index is a format error, nothing is ever written,
// and input beyond the limits is refused without reading it whole.

#include "IndexFixtures.h"
#include "IndexLines.h"

#include "core/discs/DiscAccess.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "job/plan/BackupIndexWriter.h"
#include "restore/BackupIndexFile.h"
#include "restore/IndexArchive.h"
#include "restore/IndexContentCheck.h"
#include "restore/IndexEntryNames.h"
#include "restore/IndexTable.h"
#include "restore/SourceFile.h"
#include "tests/support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;
using namespace restoretest;
using restore::IndexFileLoad;

// This is the file name of a full backup index. The tests write each archive under this name, with
// an entry of the same name inside.
const std::string kFullName = "_VORKAN{Photos(2009-12-01-10-30-F)}.bdx";

// The index files of these tests are this machine's files.
core::DiscAccess& nativeOnly() {
    // A function-local static lives for the whole test run, so the reference handed to every load
    // stays valid.
    static core::NoDiscAccess none;
    return none;
}

QString pathText(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Holds the result of one load together with each line the sink was handed, in the order given.
struct Loaded {
    IndexFileLoad load;
    QStringList lines;
};

// Loads the file through the line-callback form and stores each line as an owned QString. The
// default password is the one the fixtures write archives with.
Loaded load(const fs::path& path, const std::string& password = kPassword) {
    Loaded loaded;
    loaded.load = restore::loadBackupIndexFile(
        pathText(path), nativeOnly(), QString::fromStdString(password),
        [&](QStringView line) { loaded.lines.append(line.toString()); });
    return loaded;
}

// The same file loaded as the restore page loads it: into the index table, as read. Its
// cells must read as the fields of the lines a text sink gets; the room reserved is the
// size the file gives.
struct TableLoad {
    IndexFileLoad load;
    restore::IndexTable table;
    // Starting at -1 makes a load that never reserves room differ from textSize, which is never
    // negative.
    std::int64_t reserved = -1;
};

// This is the table form of the load. The first callback gets the byte count to reserve, the
// second each line's bytes with their split fields, and the third part is left empty.
void loadTable(const fs::path& path, TableLoad& loaded) {
    loaded.load = restore::loadBackupIndexFile(
        pathText(path), nativeOnly(), QString::fromStdString(kPassword),
        restore::IndexTextTarget{[&](std::int64_t bytes) { loaded.reserved = bytes; },
                                 [&](QByteArrayView line, const restore::IndexLineBytes& fields) {
                                     loaded.table.appendLine(line, fields);
                                 },
                                 {}});
}

// The bytes of the index text in the file: the inflated entry of an archive.
std::int64_t textSize(const fs::path& path) {
    // Files that do not begin with "PK", the zip signature, are plain text, so their whole size is
    // the text size.
    const std::string bytes = readBytes(path.string());
    if (!bytes.starts_with("PK"))
        return static_cast<std::int64_t>(bytes.size());
    int error = 0;
    const auto file = restore::SourceFile::open(pathText(path), nativeOnly(), error);
    std::int64_t inflated = 0;
    // For an archive the entry named like the file is inflated, and the bytes of each chunk are
    // summed. Returning true asks for the next chunk.
    EXPECT_TRUE(file && restore::readIndexEntry(
                            *file, pathText(path.filename()), QString::fromStdString(kPassword),
                            [&](std::span<const char> read) {
                                inflated += static_cast<std::int64_t>(read.size());
                                return true;
                            }));
    return inflated;
}

// The row count must match the line count. Each of the kIndexColumns cells must equal the field
// that splitting the same line as text gives, so the table built from bytes reads like the text
// split.
void expectTableHoldsLines(const restore::IndexTable& table, const QStringList& lines) {
    ASSERT_EQ(table.rows(), lines.size());
    for (int r = 0; r < table.rows(); ++r) {
        const restore::IndexLineFields fields = restore::splitIndexLine(lines[r]);
        for (int f = 0; f < restore::kIndexColumns; ++f)
            EXPECT_EQ(table.cell(r, f), fields.fields[static_cast<std::size_t>(f)].toString())
                << "line " << r << " field " << f;
    }
}

// Splitting at CRLF leaves an empty last piece after a final line break. That piece is dropped so
// the list matches the lines a load gives.
QStringList linesOf(const std::string& text) {
    QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Each test gets its own temporary folder with an empty "work" subfolder and a pinned display
// locale.
class IndexFileTest : public ::testing::Test {
protected:
    // The work folder, which loading must never write to.
    void expectWorkFolderEmpty() const { EXPECT_TRUE(fs::is_empty(dir / "work")); }

    void SetUp() override { fs::create_directory(dir / "work"); }

    testsupport::TempDir dir;
    core::ScopedDisplayLocale locale;
};

// Each case writes one file and loads it twice, once per line and once into a table. Both loads
// must agree with the expected lines, report no format error and leave the work folder empty.
TEST_F(IndexFileTest, ArchivesAndPlainTextsLoadTheirLines) {
    const std::string text = indexText();
    // The first odd name holds a byte order mark inside it, and the second holds the UTF-8 bytes
    // of é.
    const std::string oddText = indexText(
        "Photos", {"Photos\\", "Photos\\a\xEF\xBB\xBF b.jpg", "Photos\\\xC3\xA9t\xC3\xA9.txt"});
    // The origin field of this entry begins with a byte order mark. That mark is inside the line,
    // after a TAB, so it stays.
    const std::string oddEntry = entryLine("Photos\\c.txt", "\xEF\xBB\xBFPhotos\\c.txt");
    struct Case {
        const char* name;
        std::string fileName;
        std::function<void(const std::string& path)> write;
        QStringList lines;
        bool differential;
    };
    // All cases but one use the same index text. Only the file's form changes: the encryption, the
    // line breaks, the byte order marks or a missing final break.
    const Case cases[] = {
        {"AES archive", kFullName,
         [&](const std::string& path) { writeArchive(path, kFullName, text); }, linesOf(text),
         false},
        {"traditional encryption", kFullName,
         [&](const std::string& path) {
             writeArchive(path, kFullName, text, Encryption::Traditional);
         },
         linesOf(text), false},
        {"archive without encryption", kFullName,
         [&](const std::string& path) { writeArchive(path, kFullName, text, Encryption::None); },
         linesOf(text), false},
        {"differential", "_VORKAN{Photos(2009-12-01-10-30-D)}.bdx",
         [&](const std::string& path) {
             writeArchive(path, "_VORKAN{Photos(2009-12-01-10-30-D)}.bdx", text);
         },
         linesOf(text), true},
        {"plain text", kFullName, [&](const std::string& path) { writeBytes(path, text); },
         linesOf(text), false},
        {"plain text with LF only", kFullName,
         [&](const std::string& path) {
             std::string lf = text;
             // Dropping every CR leaves LF-only breaks, which must give the same lines as CRLF.
             std::erase(lf, '\r');
             writeBytes(path, lf);
         },
         linesOf(text), false},
        {"no line break after the last entry", kFullName,
         [&](const std::string& path) { writeBytes(path, text.substr(0, text.size() - 2)); },
         linesOf(text), false},
        {"header and line break only",
         kFullName,
         [&](const std::string& path) {
             writeBytes(path, "VORKAN2.0\tPhotos\t0\t0\t0\t20091201103000\t0\t0\t0\t1\r\n");
         },
         {QStringLiteral("VORKAN2.0\tPhotos\t0\t0\t0\t20091201103000\t0\t0\t0\t1")},
         false},
        // A byte order mark before a line is dropped, one inside a line is a character.
        {"byte order marks", kFullName,
         [&](const std::string& path) {
             // A mark at the start of the file and one before the appended entry are both dropped,
             // so the expected lines come from the text without them.
             writeBytes(path, "\xEF\xBB\xBF" + oddText + "\xEF\xBB\xBF" + oddEntry);
         },
         linesOf(oddText + oddEntry), false},
        {"colons and a single trailing backslash", kFullName,
         [&](const std::string& path) {
             writeBytes(path, indexText("Photos", {"a:b\\", "a:b\\c:d.txt", "x\\y\\"}));
         },
         linesOf(indexText("Photos", {"a:b\\", "a:b\\c:d.txt", "x\\y\\"})), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.fileName;
        c.write(path.string());
        const Loaded loaded = load(path);
        EXPECT_TRUE(loaded.load.exists);
        EXPECT_FALSE(loaded.load.formatError);
        EXPECT_EQ(loaded.lines, c.lines);
        // The differential flag must hold a value, true or false, for every file that exists.
        EXPECT_EQ(loaded.load.differential, std::optional<bool>(c.differential));
        TableLoad table;
        loadTable(path, table);
        EXPECT_FALSE(table.load.formatError);
        expectTableHoldsLines(table.table, c.lines);
        // The room reserved is the text size: the file size for plain text, the inflated entry
        // size for an archive.
        EXPECT_EQ(table.reserved, textSize(path));
        expectWorkFolderEmpty();
        // The file is removed so the next case, which may use the same name, starts without it.
        fs::remove(path);
    }
}

// Each case is written under the index's name and must load as existing but malformed, with
// nothing written to the work folder.
TEST_F(IndexFileTest, MalformedIndexesAreFormatErrors) {
    const std::string text = indexText();
    // Every line ends in its disc field "1": without it each has nine.
    std::string nineFields = text;
    // Each pass replaces the two bytes "\t1" before a CRLF with nothing. This leaves the break and
    // shortens every line, header included, to nine fields.
    for (std::size_t at; (at = nineFields.find("\t1\r\n")) != std::string::npos;)
        nineFields.replace(at, 2, "");
    std::string elevenFields = text;
    // Inserting a field before the first CRLF gives the header alone eleven fields.
    elevenFields.insert(elevenFields.find("\r\n"), "\textra");
    // The index is valid up to one added entry line, so each case faults that line alone.
    const auto withEntry = [](const std::string& name, const std::string& origin = "") {
        return indexText("Photos", {"Photos\\"}) + entryLine(name, origin);
    };
    std::string archive;
    {
        const fs::path full = dir / "full.zip";
        writeArchive(full.string(), kFullName, text);
        // The bytes of a valid AES archive, used for the truncated cases below.
        archive = readBytes(full.string());
    }
    // The flag of strong encryption, a method no reader here knows, on the directory record of
    // an entry in the traditional encryption.
    std::string strong;
    {
        const fs::path traditional = dir / "traditional.zip";
        writeArchive(traditional.string(), kFullName, text, Encryption::Traditional);
        strong = readBytes(traditional.string());
    }
    // Offset 8 of a zip central directory record ("PK\x01\x02") is the general purpose bit flag.
    // Setting bit 0x40 there marks strong encryption on the entry's first directory record.
    strong[strong.find("PK\x01\x02") + 8] |= 0x40;
    // Two entries of the index's name, which libzip does not write: the second one written under
    // a name of the same length and renamed in the archive's bytes.
    std::string twoOfTheName;
    {
        // The twin differs only in its first character, so both names have the same length.
        // Swapping them in the bytes leaves every offset and length in the archive valid.
        const std::string twin = "-" + kFullName.substr(1);
        const fs::path both = dir / "both.zip";
        writeArchive(both.string(), {{kFullName, text}, {twin, indexText("Other")}});
        twoOfTheName = readBytes(both.string());
        int renamed = 0;
        for (std::size_t at; (at = twoOfTheName.find(twin)) != std::string::npos; ++renamed)
            twoOfTheName.replace(at, twin.size(), kFullName);
        // The twin name must be found exactly twice, or the archive was not built as intended.
        EXPECT_EQ(renamed, 2) << "its local header and its directory record";
    }
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> write;
    };
    // Returns a writer that puts the given bytes into the file unchanged.
    const auto plain = [](std::string content) {
        return [content](const std::string& path) {
            writeBytes(path, content);
        };
    };
    const Case cases[] = {
        {"nine fields", plain(nineFields)},
        {"eleven fields", plain(elevenFields)},
        {"lower-case tag", plain("vorkan2.0" + text.substr(9))},
        {"header only, no line break",
         plain("VORKAN2.0\tPhotos\t0\t0\t0\t20091201103000\t0\t0\t0\t1")},
        {"empty file", plain("")},
        {"binary", plain(std::string("\x00\x01\x02PK\xff\xfe", 8))},
        {"entry of another name",
         [&](const std::string& path) {
             writeArchive(path, "index.txt", text);
         }},
        {"an entry of the index's name in other letter case only",
         [&](const std::string& path) {
             // An entry that matches the index's name only when letter case is ignored is not read
             // as the index.
             writeArchive(path, "_vorkan{PHOTOS(2009-12-01-10-30-f)}.BDX", text);
         }},
        {"two entries of the index's name", plain(twoOfTheName)},
        {"entry named ..\\..\\x",
         [&](const std::string& path) {
             writeArchive(path, "..\\..\\x", text);
         }},
        {"entry below a folder",
         [&](const std::string& path) {
             writeArchive(path, "sub/" + kFullName, text);
         }},
        {"wrong password (AES)",
         [&](const std::string& path) {
             writeArchive(path, kFullName, text, Encryption::Aes256, "other");
         }},
        {"wrong password (traditional)",
         [&](const std::string& path) {
             writeArchive(path, kFullName, text, Encryption::Traditional, "other");
         }},
        {"an encryption method that cannot be read", plain(strong)},
        {"truncated archive", plain(archive.substr(0, archive.size() / 2))},
        {"archive cut before its directory", plain(archive.substr(0, archive.size() - 30))},
        {"a name beginning with a backslash", plain(withEntry("\\etc\\passwd"))},
        {"a name beginning with a slash", plain(withEntry("/etc/passwd"))},
        {"a \"..\" component", plain(withEntry("Photos\\..\\..\\x"))},
        {"a \".\" component", plain(withEntry("Photos\\.\\x"))},
        {"\"..\" alone", plain(withEntry(".."))},
        {"an empty inner component", plain(withEntry("Photos\\\\x"))},
        {"two trailing backslashes", plain(withEntry("Photos\\x\\\\"))},
        {"an empty name", plain(withEntry(""))},
        {"a slash inside a component", plain(withEntry("Photos\\a/../../x"))},
        {"a NUL inside a component", plain(withEntry(std::string("Photos\\a\0b", 10)))},
        {"a bad origin name", plain(withEntry("Photos\\a-000001-b", "..\\x"))},
        {"an absolute origin name", plain(withEntry("Photos\\a-000001-b", "\\x"))},
        // The backup writes UTF-8, and a Joliet disc holds no other names.
        {"a name of bytes that are not UTF-8", plain(withEntry("Photos\\bad\xFF\xFE.txt"))},
        {"a name with an overlong \"/\"", plain(withEntry("Photos\\a\xC0\xAF.txt"))},
        {"a name with an encoded surrogate", plain(withEntry("Photos\\a\xED\xA0\x80.txt"))},
        {"a name cut inside a character", plain(withEntry("Photos\\caf\xC3"))},
        {"an origin name that is not UTF-8",
         plain(withEntry("Photos\\a-000001-b", "Photos\\\xE9t\xE9.txt"))},
        {"a job name that is not UTF-8", plain(indexText("Caf\xE9", {"Photos\\"}))},
    };
    // The same checks run for every case: the file exists, it is a format error and the work
    // folder stays empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / kFullName;
        c.write(path.string());
        const Loaded loaded = load(path);
        EXPECT_TRUE(loaded.load.exists);
        EXPECT_TRUE(loaded.load.formatError);
        expectWorkFolderEmpty();
        fs::remove(path);
    }
}

// Beside the index, an entry whose name differs from the archive's only in letter case: the
// entry named exactly like the archive is read, whichever comes first.
TEST_F(IndexFileTest, TheEntryNamedExactlyLikeTheArchiveIsRead) {
    const std::string text = indexText();
    const std::string other = indexText("Other", {"Other\\", "Other\\x.txt"});
    const std::string lookalike = "_vorkan{photos(2009-12-01-10-30-f)}.bdx";
    // Both orders are tried, so the choice cannot depend on which entry comes first in the
    // archive.
    for (const bool indexFirst : {true, false}) {
        SCOPED_TRACE(indexFirst ? "the index first" : "the look-alike first");
        const fs::path path = dir / kFullName;
        std::vector<ArchiveEntry> entries{{kFullName, text}, {lookalike, other}};
        if (!indexFirst)
            std::swap(entries[0], entries[1]);
        writeArchive(path.string(), entries);
        const Loaded loaded = load(path);
        EXPECT_FALSE(loaded.load.formatError);
        // Only the index's own lines are given, and none of the look-alike's "Other" lines.
        EXPECT_EQ(loaded.lines, linesOf(text));
        expectWorkFolderEmpty();
        fs::remove(path);
    }
}

// The lines of a split file: its own ("Photos\big.iso\" of 3000 bytes, its fields as given) and
// one piece line per disc in pieceDiscs, numbered from 1.
QStringList splitFields(const QString& pieces, const QString& first, const QString& last,
                        const QString& disc, const QString& size = QStringLiteral("3000")) {
    // The fields are, in order: flag 2, name, empty origin, size, type 3, stamp, piece count,
    // first disc, last disc and the split file's own disc.
    return {"2", "Photos\\big.iso\\", "", size, "3", kStamp, pieces, first, last, disc};
}
// For example, number 1 gives "Photos\big.iso\big.iso.001", with type 4, size 1000, the number in
// the split field and bytes 1 to 1000.
QStringList pieceFields(int number, const QString& disc) {
    return {"2",
            QStringLiteral("Photos\\big.iso\\big.iso.%1").arg(number, 3, 10, QChar(u'0')),
            "",
            "1000",
            "4",
            kStamp,
            QString::number(number),
            "1",
            "1000",
            disc};
}

// An index of `discs` discs whose entries are a folder on disc 1 and the lines `add` gives.
IndexLines indexOf(const QString& discs, const std::function<void(IndexLines&)>& add) {
    Header header;
    header.discs = discs;
    IndexLines lines(header);
    lines.folder(QStringLiteral("Photos\\"));
    add(lines);
    return lines;
}

// A split file and its pieces, each line given whole.
std::function<void(IndexLines&)> splitLines(const QStringList& split,
                                            const std::vector<QStringList>& pieces) {
    // Each piece line is added in the order given, so a case can put pieces out of order on
    // purpose.
    return [split, pieces](IndexLines& lines) {
        lines.line(split);
        for (const QStringList& piece : pieces)
            lines.line(piece);
    };
}

std::function<void(IndexLines&)> fileLine(const QString& name, const QString& size,
                                          const QString& disc) {
    return [=](IndexLines& lines) {
        // This is a plain file line (type 2) with empty origin and split fields.
        lines.line({"2", name, "", size, "2", kStamp, "", "", "", disc});
    };
}

struct IndexCase {
    const char* name;
    IndexLines lines;
};

// Every index that lies about its discs, pieces or sizes is refused as a whole: the restore
// goes by these values without asking again.
TEST_F(IndexFileTest, IndexesThatLieAboutDiscsPiecesOrSizesAreFormatErrors) {
    // One past the largest size an entry may state; the largest itself loads in the next test.
    const QString big = QString::number(restore::kMaxIndexedSize + 1);
    const auto file = [](const QString& disc) {
        return fileLine(QStringLiteral("Photos\\a.jpg"), QStringLiteral("10"), disc);
    };
    // Adds no line, so the header alone decides the case.
    const auto noMore = [](IndexLines&) {
    };
    // From these cases: the disc count must be 1 to 100, and a file's disc must lie within it. A
    // split file needs 1 to 32,767 pieces, exactly as many piece lines, and its own disc as its
    // first. Its pieces must be numbered in order, must not go back a disc and must begin and end
    // on its first and last disc.
    const IndexCase cases[] = {
        {"a header without a disc count", indexOf("", noMore)},
        {"a header of 0 discs", indexOf("0", noMore)},
        {"a header of 101 discs", indexOf("101", noMore)},
        {"a header of 2,147,483,647 discs", indexOf("2147483647", noMore)},
        {"a file on disc 0", indexOf("3", file("0"))},
        {"a file on disc -1", indexOf("3", file("-1"))},
        {"a file without a disc", indexOf("3", file(""))},
        {"a file beyond the header's disc count", indexOf("3", file("4"))},
        {"a file on disc 101 of 100", indexOf("100", file("101"))},
        {"a file on disc 2,147,483,647", indexOf("3", file("2147483647"))},
        {"a split file ending on disc 2,147,483,647",
         indexOf("3", splitLines(splitFields("2", "1", "2147483647", "1"),
                                 {pieceFields(1, "1"), pieceFields(2, "2147483647")}))},
        {"a split file ending on disc 100,000,000 of 100",
         indexOf("100", splitLines(splitFields("2", "1", "100000000", "1"),
                                   {pieceFields(1, "1"), pieceFields(2, "100000000")}))},
        {"a split file's first and last disc out of order",
         indexOf("3", splitLines(splitFields("2", "2", "1", "2"),
                                 {pieceFields(1, "2"), pieceFields(2, "1")}))},
        {"a split file beginning on a disc other than its own",
         indexOf("3", splitLines(splitFields("2", "2", "2", "1"),
                                 {pieceFields(1, "2"), pieceFields(2, "2")}))},
        {"a split file of 0 pieces", indexOf("3", splitLines(splitFields("0", "1", "1", "1"), {}))},
        {"a split file of -1 pieces",
         indexOf("3", splitLines(splitFields("-1", "1", "1", "1"), {}))},
        {"a split file of 32,768 pieces",
         indexOf("3", splitLines(splitFields("32768", "1", "1", "1"), {pieceFields(1, "1")}))},
        {"a split file of 32,767 pieces with two piece lines",
         indexOf("3", splitLines(splitFields("32767", "1", "1", "1"),
                                 {pieceFields(1, "1"), pieceFields(2, "1")}))},
        {"fewer piece lines than pieces, then a file",
         indexOf("3", [&](IndexLines& lines) {
             // Three pieces are promised but two piece lines follow, so a file line stands where
             // the third piece should be.
             splitLines(splitFields("3", "1", "2", "1"), {pieceFields(1, "1"), pieceFields(2, "2")})(
                 lines);
             file("2")(lines);
         })},
        {"more piece lines than pieces",
         indexOf("3", splitLines(splitFields("2", "1", "2", "1"),
                                 {pieceFields(1, "1"), pieceFields(2, "2"), pieceFields(3, "2")}))},
        {"a piece line after a file",
         indexOf("3", [&](IndexLines& lines) {
             file("1")(lines);
             lines.line(pieceFields(1, "1"));
         })},
        {"a piece line as the first entry",
         [] {
             Header header;
             header.discs = QStringLiteral("3");
             IndexLines lines(header);
             lines.line(pieceFields(1, "1"));
             return lines;
         }()},
        {"a piece after its split file's last disc",
         indexOf("3", splitLines(splitFields("2", "1", "2", "1"),
                                 {pieceFields(1, "1"), pieceFields(2, "3")}))},
        {"pieces that go back a disc",
         indexOf("3", splitLines(splitFields("4", "1", "2", "1"),
                                 {pieceFields(1, "1"), pieceFields(2, "2"), pieceFields(3, "1"),
                                  pieceFields(4, "2")}))},
        {"the first piece not on the first disc",
         indexOf("3", splitLines(splitFields("2", "1", "2", "1"),
                                 {pieceFields(1, "2"), pieceFields(2, "2")}))},
        {"the last piece not on the last disc",
         indexOf("3", splitLines(splitFields("2", "1", "3", "1"),
                                 {pieceFields(1, "1"), pieceFields(2, "2")}))},
        {"pieces numbered out of order",
         indexOf("3", splitLines(splitFields("2", "1", "2", "1"),
                                 {pieceFields(2, "1"), pieceFields(1, "2")}))},
        {"a negative size", indexOf("3", fileLine("Photos\\a.jpg", "-1", "1"))},
        {"a size beyond what 100 discs hold", indexOf("3", fileLine("Photos\\a.jpg", big, "1"))},
        {"a size beyond 64 bits",
         indexOf("3", fileLine("Photos\\a.jpg", "99999999999999999999999", "1"))},
        {"a split file of negative size",
         indexOf("3", splitLines(splitFields("1", "1", "1", "1", "-3000"), {pieceFields(1, "1")}))},
        {"a split file beyond what 100 discs hold",
         indexOf("3", splitLines(splitFields("1", "1", "1", "1", big), {pieceFields(1, "1")}))},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / kFullName;
        // Each case is written as an archive under the index's name with writeArchive's defaults.
        writeArchive(path.string(), kFullName, c.lines.text());
        const Loaded loaded = load(path);
        EXPECT_TRUE(loaded.load.exists);
        EXPECT_TRUE(loaded.load.formatError);
        fs::remove(path);
    }
}

// What the backup writes at the edges of the checks loads as it stands.
TEST_F(IndexFileTest, IndexesAtTheEdgesOfTheChecksLoad) {
    // The largest size an entry may state, which must still load for a plain file and for a split
    // file.
    const QString largest = QString::number(restore::kMaxIndexedSize);
    const auto installerFirst = [] {
        Header header;
        header.discs = QStringLiteral("2");
        IndexLines lines(header);
        // The installer file stands before the first folder, which these checks must allow.
        lines.file(QStringLiteral("_Mendloft_Installer.exe"), 9)
            .folder(QStringLiteral("Photos\\"))
            .split(QStringLiteral("Photos\\big.iso\\"), 3000, {1, 1, 2})
            .file(QStringLiteral("Photos\\z.jpg"), 5, 2);
        return lines;
    };
    // Each case must load with no error and give back exactly the lines IndexLines holds.
    const IndexCase cases[] = {
        {"the installer first and a split file over two discs", installerFirst()},
        {"disc 100 of 100",
         indexOf("100",
                 [](IndexLines& lines) {
                     lines.split(QStringLiteral("Photos\\big.iso\\"), 3000, {99, 100, 100});
                     lines.file(QStringLiteral("Photos\\z.jpg"), 5, 100);
                 })},
        {"a split file of one piece",
         indexOf("1", splitLines(splitFields("1", "1", "1", "1"), {pieceFields(1, "1")}))},
        {"two split files one after the other",
         indexOf("2",
                 [](IndexLines& lines) {
                     lines.split(QStringLiteral("Photos\\a.iso\\"), 3000, {1, 2});
                     lines.split(QStringLiteral("Photos\\b.iso\\"), 3000, {2, 2});
                 })},
        {"the largest sizes", indexOf("1",
                                      [&](IndexLines& lines) {
                                          fileLine(QStringLiteral("Photos\\a.jpg"), largest,
                                                   QStringLiteral("1"))(lines);
                                          splitLines(splitFields("1", "1", "1", "1", largest),
                                                     {pieceFields(1, "1")})(lines);
                                      })},
        {"names that begin or end with blanks",
         indexOf("1",
                 [](IndexLines& lines) {
                     // A leading blank makes " .." a name and not a ".." component, so a folder of
                     // that name and a file in it load.
                     lines.file(QStringLiteral(" notes.txt"), 1)
                         .file(QStringLiteral("notes.txt "), 2)
                         .folder(QStringLiteral(" ..\\"))
                         .file(QStringLiteral(" ..\\x.txt"), 3)
                         .file(QStringLiteral("Photos\\b.jpg"), 4, 1,
                               QStringLiteral("Photos\\ b .jpg "));
                 })},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / kFullName;
        writeArchive(path.string(), kFullName, c.lines.text());
        const Loaded loaded = load(path);
        EXPECT_FALSE(loaded.load.formatError);
        EXPECT_EQ(loaded.lines, c.lines.lines());
        fs::remove(path);
    }
}

// Every number field of the index is decimal digits within its bound, or empty where the
// backup leaves a zero out: a number that only begins with digits, or has a blank, a sign or
// any other character in it, is refused as a whole, not read as the digits it begins with.
TEST_F(IndexFileTest, NumberFieldsArePlainDecimalDigits) {
    // Indexes into base, so a case names the line it changes.
    enum Line { Header, Folder, File, Split, Piece1, Piece2 };
    // As the backup writes them: the zeros of a folder and a file left out.
    const std::vector<QStringList> base{
        {"VORKAN2.0", "Photos", "2", "3010", "0", kStamp, "1", "2", "5", "2"},
        {"1", "Photos\\", "", "0", "1", kStamp, "", "", "", "1"},
        {"2", "Photos\\a.jpg", "", "10", "2", kStamp, "", "", "", "1"},
        splitFields("2", "1", "2", "1"),
        pieceFields(1, "1"),
        {"2", "Photos\\big.iso\\big.iso.002", "", "2000", "4", kStamp, "2", "1001", "3000", "2"},
    };
    // Joins each line's fields with TABs and ends the line with CRLF, as the backup writes its
    // lines.
    const auto textOf = [](const std::vector<QStringList>& lines) {
        std::string text;
        for (const QStringList& fields : lines)
            text += fields.join(u'\t').toStdString() + "\r\n";
        return text;
    };
    struct Case {
        Line line;
        int field;
        std::string value;
        bool loads;
    };
    // From these cases: a time stamp must be exactly 14 digits or empty. A file's flag and size
    // may not be empty, while the split fields of folders and files may hold 0. A leading zero, as
    // in "02", is still a plain number.
    const Case cases[] = {
        // The header: its counts, size, type, time and discs.
        {Header, restore::kFieldOrigin, "1e3", false},
        {Header, restore::kFieldOrigin, "2147483648", false},
        {Header, restore::kFieldSize, " 3010", false},
        {Header, restore::kFieldType, "1", false},
        {Header, restore::kFieldType, "", false},
        {Header, restore::kFieldModified, "2009120110300", false},
        {Header, restore::kFieldModified, "", true},
        {Header, restore::kFieldSplit, "0x1", false},
        {Header, restore::kFieldStart, "+2", false},
        {Header, restore::kFieldEnd, "5 ", false},
        {Header, restore::kFieldDisc, "2e0", false},
        {Header, restore::kFieldDisc, "02", true},
        // An entry's flag, size, type, modified stamp and disc.
        {File, restore::kFieldFlag, "0", false},
        {File, restore::kFieldFlag, "3", false},
        {File, restore::kFieldFlag, "", false},
        {File, restore::kFieldSize, "1e3", false},
        {File, restore::kFieldSize, " 5", false},
        {File, restore::kFieldSize, "0x5", false},
        {File, restore::kFieldSize, "+10", false},
        {File, restore::kFieldSize, "", false},
        {File, restore::kFieldSize, "\u0661\u0660", false}, // Arabic-Indic digits
        {File, restore::kFieldType, "5", false},
        {File, restore::kFieldType, "0", false},
        {File, restore::kFieldType, "2.0", false},
        {File, restore::kFieldModified, "2007-03-15", false},
        {File, restore::kFieldModified, "200703151405", false},
        {File, restore::kFieldModified, "200703151405090", false},
        {File, restore::kFieldModified, "", true},
        {Folder, restore::kFieldModified, "", true},
        {File, restore::kFieldDisc, "1 ", false},
        {File, restore::kFieldDisc, "-1", false},
        // The split numbers, starts and ends.
        {File, restore::kFieldSplit, "1e3", false},
        {File, restore::kFieldSplit, "0", true},
        {Folder, restore::kFieldStart, "x", false},
        {Folder, restore::kFieldEnd, "0", true},
        {Split, restore::kFieldSplit, "2 ", false},
        {Split, restore::kFieldStart, " 1", false},
        {Split, restore::kFieldEnd, "2e0", false},
        {Piece1, restore::kFieldSplit, "0x1", false},
        {Piece1, restore::kFieldStart, "1e0", false},
        {Piece2, restore::kFieldEnd, "3000.", false},
        {Piece2, restore::kFieldEnd, std::to_string(restore::kMaxIndexedSize + 1), false},
    };
    const fs::path path = dir / kFullName;
    writeBytes(path.string(), textOf(base));
    // If the unchanged index failed, no case below could show which change made a load fail.
    ASSERT_FALSE(load(path).load.formatError) << "the index as the backup writes it";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ", field " + std::to_string(c.field) + ": \"" +
                     c.value + "\"");
        std::vector<QStringList> lines = base;
        // Only the one field changes, so a failing load is due to it alone.
        lines[c.line][c.field] = QString::fromStdString(c.value);
        writeBytes(path.string(), textOf(lines));
        const Loaded loaded = load(path);
        // Both forms of the load must reach the same verdict on the same text.
        EXPECT_EQ(loaded.load.formatError, !c.loads);
        TableLoad table;
        loadTable(path, table);
        EXPECT_EQ(table.load.formatError, !c.loads);
        fs::remove(path);
    }
}

TEST_F(IndexFileTest, AMissingPathLoadsNothing) {
    const Loaded loaded = load(dir / kFullName);
    EXPECT_FALSE(loaded.load.exists);
    EXPECT_FALSE(loaded.load.formatError);
    // An optional with no value reads false, so a missing file gives no differential flag at all.
    EXPECT_FALSE(loaded.load.differential);
    EXPECT_TRUE(loaded.lines.isEmpty());
}

// What the backup writer writes must load back line for line, both as an archive and as the plain
// text it keeps when no archive can be made.
TEST_F(IndexFileTest, IndexesOfTheBackupWriterRoundTrip) {
    std::vector<job::PlanRow> rows(3);
    rows[0].name = "Data\\";
    rows[0].type = job::PlanRowType::Folder;
    rows[0].modified = 20091130080000;
    rows[0].disc = 1;
    rows[1].flag = job::RowFlag::Nested;
    rows[1].name = "Data\\Ärger; (1).txt";
    rows[1].originName = "Data\\Ärger; (1) with a long name.txt";
    rows[1].size = 5;
    rows[1].modified = 20091130080200;
    rows[1].disc = 1;
    rows[2].name = "_Mendloft_Installer.exe";
    rows[2].size = 9;
    rows[2].disc = 1;
    const job::IndexHeaderRow header{" Weekly; job ", 2, 14, 20091201103000, 0, 0, 3, 1};
    // The blanks around the job name are gone, and the zeros the writer leaves out become empty
    // fields. The folder's origin and split fields are empty, and so are the installer row's unset
    // time and split fields.
    const std::string expected = "VORKAN2.0\tWeekly; job\t2\t14\t0\t20091201103000\t0\t0\t3\t1\r\n"
                                 "1\tData\\\t\t0\t1\t20091130080000\t\t\t\t1\r\n"
                                 "2\tData\\Ärger; (1).txt\tData\\Ärger; (1) with a long name.txt"
                                 "\t5\t2\t20091130080200\t\t\t\t1\r\n"
                                 "1\t_Mendloft_Installer.exe\t\t9\t2\t\t\t\t\t1\r\n";
    for (const bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "archive" : "plain text");
        // A separate work folder for each form keeps the two writes apart.
        const fs::path work = dir / (compressed ? "w1" : "w2");
        fs::create_directory(work);
        const auto names =
            job::IndexNames::make(" Weekly; job ", 1'259'663'400, true, work.string());
        if (!compressed) // the archive cannot be made: the writer keeps the plain text
            fs::create_directory(names.indexArchivePath);
        const job::IndexWriteResult written =
            job::BackupIndexWriter().write({names, rows, &header, kPassword});
        ASSERT_TRUE(written.complete) << written.failure;
        ASSERT_EQ(written.compressed, compressed);
        // The text path is loaded in both cases. For the archive case the assertions above require
        // it to have been written compressed.
        const Loaded loaded = load(names.indexTextPath);
        EXPECT_FALSE(loaded.load.formatError);
        EXPECT_EQ(loaded.lines, linesOf(expected));
        EXPECT_EQ(loaded.load.differential, std::optional<bool>(true));
    }
}

// Each path must give the same verdict as text and as its UTF-8 bytes.
TEST(IndexEntryNames, OnlyPathsThatStayBelowTheTargetPass) {
    const struct {
        const char16_t* path;
        bool restorable;
    } cases[] = {
        {u"a.txt", true},
        {u"Photos\\", true},
        {u"Photos\\2020\\a b.jpg", true},
        {u"c:\\x", true},
        {u"...", true},
        {u"a..b\\.c", true},
        {u"", false},
        {u"\\", false},
        {u"\\a", false},
        {u"/a", false},
        {u"a\\\\", false},
        {u"a\\\\b", false},
        {u".", false},
        {u"..\\a", false},
        {u"a\\..", false},
        {u"a\\.\\b", false},
        {u"a/b", false},
        {u"a\\b/", false},
        // Longer than the sixteen bytes the bytes are looked at by: the fault in the block
        // or in the tail after it.
        {u"Photos\\2020 summer\\holiday\\a b.jpg\\", true},
        {u"0123456789abcd\\..\\x", false},
        {u"0123456789abcdefghij\\..", false},
        {u"0123456789abcdef\\.", false},
        {u"0123456789\\\\abcdefghij", false},
        {u"0123456789abcdefghijklmnopqrs\\\\", false},
        {u"012345678/9abcdefghij", false},
        {u"0123456789abcdefghij/k", false},
        {u"\\0123456789abcdefghij", false},
        {u"0123456789abcdef\\...\\a..\\b", true},
        {u"0123456789abcdef\u00e9\u00e9\\x", true},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        EXPECT_EQ(restore::isRestorableIndexPath(QStringView(path)), c.restorable)
            << path.toStdString();
        EXPECT_EQ(restore::isRestorableIndexPath(QByteArrayView(path.toUtf8())), c.restorable)
            << path.toStdString() << " as read";
    }
    // The first NUL stands in a short path, the second inside the first sixteen characters of a
    // longer one.
    for (const QString& withNul :
         {QStringLiteral("a\\b") + QChar(u'\0'),
          QStringLiteral("0123456789a") + QChar(u'\0') + QStringLiteral("bcdefghij")}) {
        EXPECT_FALSE(restore::isRestorableIndexPath(withNul));
        EXPECT_FALSE(restore::isRestorableIndexPath(QByteArrayView(withNul.toUtf8())));
    }
}

// A line split as read (UTF-8 bytes) gives the fields the text gives, however long the line
// and wherever its TABs stand.
TEST(IndexLineSplit, TheBytesSplitAsTheText) {
    // The lines test the edges of a sixteen-byte block. One line is exactly sixteen characters,
    // TABs stand just before and at the block's end, another line has more fields than the index
    // has columns, and the last has two-byte characters.
    const QStringList lines = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("\t"),
        QStringLiteral("\t\t"),
        QStringLiteral("0123456789abcdef"),
        QStringLiteral("0123456789abcde\t"),
        QStringLiteral("0123456789abcdef\t"),
        QStringLiteral("\t0123456789abcdef\tx"),
        QStringLiteral("2\tPhotos\\2020\\a b.jpg\t\t1024\t2\t20200101120000\t0\t0\t0\t3"),
        QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17"),
        QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\t\u00e9\t\t")};
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        const restore::IndexLineFields text = restore::splitIndexLine(QStringView(line));
        const restore::IndexLineBytes read = restore::splitIndexLine(QByteArrayView(bytes));
        EXPECT_EQ(read.count, text.count) << line.toStdString();
        // Every field slot is compared, including those past the field count.
        for (std::size_t f = 0; f < read.fields.size(); ++f)
            EXPECT_EQ(QString::fromUtf8(read.fields[f]), text.fields[f].toString())
                << line.toStdString() << ", field " << f;
    }
}

// A cell's leading number, of the bytes as read and of the text alike: a sign, then digits up
// to the first other character; past the largest number it stays there.
TEST(IndexLineSplit, LeadingNumbers) {
    // Results beyond the largest 64-bit value stop at that value. A negative one stops at -kMax,
    // so "-9223372036854775808" gives -kMax and not the 64-bit minimum.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* text;
        std::int64_t number;
    } cases[] = {
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"x1", 0},
        {" 5", 0},
        {"7", 7},
        {"+7", 7},
        {"-7", -7},
        {"007", 7},
        {"12abc", 12},
        {"3-4", 3},
        {"--1", 0},
        {"20070315140509", 20070315140509},
        {"999999999999999999", 999999999999999999},
        {"-999999999999999999x", -999999999999999999},
        {"1234567890123456789", 1234567890123456789},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"-9223372036854775808", -kMax},
        {"99999999999999999999999", kMax},
        {"000000000000000000000000000042", 42},
        {"12345678901234567890x", kMax},
    };
    // The bytes as read and the same text as a QString must give the same number in each case.
    for (const auto& c : cases) {
        EXPECT_EQ(restore::leadingNumber64(QByteArrayView(c.text)), c.number) << c.text;
        EXPECT_EQ(restore::leadingNumber64(QString::fromLatin1(c.text)), c.number) << c.text;
    }
}

// The limits of the text stop the reading early: a hostile archive that inflates without end
// is read only up to the limit.
TEST_F(IndexFileTest, InputBeyondTheLimitsIsRefusedEarly) {
    struct Case {
        const char* name;
        std::string text;
        restore::IndexTextLimits limits;
        bool accepted;
    };
    const std::string text = indexText(); // 4 lines
    // The limits, in order, are the whole text's bytes, the bytes of one line and the number of
    // lines.
    const auto limits = [](std::int64_t bytes, std::int64_t lineBytes, int lines) {
        return restore::IndexTextLimits{bytes, lineBytes, lines};
    };
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    // The length of the first line, up to its CRLF. The cases treat it as the longest line of the
    // text.
    const std::int64_t longest = static_cast<std::int64_t>(text.find("\r\n"));
    const Case cases[] = {
        {"at the text limit", text, limits(size, 1000, 100), true},
        {"one byte beyond it", text, limits(size - 1, 1000, 100), false},
        {"at the line limit", text, limits(1000, longest, 100), true},
        {"a line one byte longer", text, limits(1000, longest - 1, 100), false},
        // The line break after the last entry leaves a fifth, empty line.
        {"at the line count", text, limits(1000, 1000, 5), true},
        {"one line more", text, limits(1000, 1000, 4), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int given = 0;
        restore::IndexTextParser parser([&](QStringView) { ++given; }, c.limits);
        // In pieces of 7 bytes, as an archive hands them over.
        bool fed = true;
        // Pieces of seven bytes let lines and their CRLF straddle piece ends. Feeding stops at the
        // first refusal.
        for (std::size_t at = 0; at < c.text.size() && fed; at += 7)
            fed = parser.feed(
                std::span(c.text).subspan(at, std::min<std::size_t>(7, c.text.size() - at)));
        // Each limit is checked at its exact value and one below it, so the bounds are inclusive.
        EXPECT_EQ(parser.finish(), c.accepted);
    }

    // An entry of 64 MiB of blanks (some 64 KiB packed) is read no further than the limit.
    const fs::path bomb = dir / kFullName;
    // The 64 MiB entry goes against a text limit of 1 MiB, and the reader must stop inflating once
    // the parser refuses.
    writeArchive(bomb.string(), kFullName, std::string(64 << 20, ' '));
    int error = 0;
    const auto file = restore::SourceFile::open(pathText(bomb), nativeOnly(), error);
    ASSERT_TRUE(file);
    std::int64_t inflated = 0;
    restore::IndexTextParser parser([](QStringView) {}, limits(1 << 20, 1 << 20, 100));
    EXPECT_FALSE(restore::readIndexEntry(*file, pathText(bomb.filename()),
                                         QString::fromStdString(kPassword),
                                         [&](std::span<const char> bytes) {
                                             inflated += static_cast<std::int64_t>(bytes.size());
                                             return parser.feed(bytes);
                                         }));
    // Allowing up to 2 MiB leaves room for the chunk in flight when the limit is crossed. This is
    // still far below the 64 MiB the entry holds.
    EXPECT_LE(inflated, 2 << 20);
    EXPECT_FALSE(parser.finish());
}

// A line that fails the content check ends the reading: the lines after it, however many,
// are neither read nor made into rows.
TEST_F(IndexFileTest, TheReadingEndsAtTheFirstBadLine) {
    // The first entry after the folder climbs out of the target with "..", and 50,000 valid lines
    // follow it.
    IndexLines lines = indexOf("3", fileLine("..\\outside.txt", "1", "1"));
    for (int i = 0; i < 50'000; ++i)
        fileLine(QStringLiteral("Photos\\scan %1.tif").arg(i), "1", "1")(lines);
    const std::string text = lines.text(); // some 3 MiB
    const fs::path path = dir / kFullName;
    writeArchive(path.string(), kFullName, text);
    int error = 0;
    const auto file = restore::SourceFile::open(pathText(path), nativeOnly(), error);
    ASSERT_TRUE(file);
    std::int64_t inflated = 0;
    int given = 0;
    restore::IndexTextParser parser([&](QStringView) { ++given; });
    EXPECT_FALSE(restore::readIndexEntry(*file, pathText(path.filename()),
                                         QString::fromStdString(kPassword),
                                         [&](std::span<const char> bytes) {
                                             inflated += static_cast<std::int64_t>(bytes.size());
                                             return parser.feed(bytes);
                                         }));
    // Less than a quarter of the text was inflated and fewer than 10,000 lines were handed on. The
    // failing line stopped the reading long before the end of the entry.
    EXPECT_LT(inflated, static_cast<std::int64_t>(text.size()) / 4);
    EXPECT_LT(given, 10'000);
    EXPECT_FALSE(parser.finish());
}

} // namespace

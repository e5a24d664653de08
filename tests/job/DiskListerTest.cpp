// The file lister over real folders: order, names, filters, attributes, links, special files
// and names that cannot stand in the index.

#include "job/plan/DiskLister.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jobtest {
namespace {

// One listed entry in a form that can be compared with ==, holding only the fields these tests
// check.
struct Seen {
    std::string name;
    std::int64_t size;
    bool folder;
    bool excluded;
    bool unrepresentable;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.name << " " << s.size << (s.folder ? " folder" : "")
               << (s.excluded ? " excluded" : "") << (s.unrepresentable ? " odd" : "");
}

// Records every callback. It returns Abort once abortAfter entries have been seen; an abortAfter
// of 0 never aborts.
class RecordingSink final : public job::ListSink {
public:
    job::ListControl onEntry(const job::ListedEntry& e) override {
        seen.push_back({std::string(e.name), e.size, e.folder, e.excluded, e.unrepresentable});
        paths.emplace_back(e.sourcePath);
        stamps.push_back(e.stamp);
        return abortAfter != 0 && seen.size() >= abortAfter ? job::ListControl::Abort
                                                            : job::ListControl::Continue;
    }
    void onUnreadableFolder(std::string_view path, int) override { unreadable.emplace_back(path); }
    std::vector<Seen> seen;
    std::vector<std::string> paths;
    std::vector<base::FileStamp> stamps;
    std::vector<std::string> unreadable;
    std::size_t abortAfter = 0;
};

// Sets both the access and the modification time. AT_SYMLINK_NOFOLLOW makes it change a link
// itself rather than its target.
void setTime(const std::string& path, std::time_t t) {
    const timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Expects the listing to report success and returns only the recorded entries.
std::vector<Seen> list(const job::ListRequest& request) {
    RecordingSink sink;
    job::DiskLister lister;
    EXPECT_TRUE(lister.list(request, sink));
    return sink.seen;
}

// Each file comes with what the listing's stat found (of the file a link names), so a
// differential scan needs no stat of its own.
TEST(DiskLister, EachFileComesWithItsStamp) {
    TempFolder t;
    const std::string file = t.file("a.txt", 5);
    ASSERT_EQ(symlink(file.c_str(), (t / "b-link").c_str()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    RecordingSink sink;
    job::ListRequest request;
    request.baseFolder = t.path();
    ASSERT_TRUE(job::DiskLister().list(request, sink));
    ASSERT_EQ(sink.stamps.size(), 2u);
    EXPECT_EQ(sink.stamps[0], base::FileStamp::of(st));
    // The link's stamp equals the stat of the file it names, so the second stamp is the same as
    // the first.
    EXPECT_EQ(sink.stamps[1], base::FileStamp::of(st));
}

// Names are relative and use backslashes, folders end in one, and each folder's contents follow
// it. The sort ignores case (A.txt, a2, b.txt, C). Without subfolders, the six top-level entries
// remain and their paths are full paths.
TEST(DiskLister, PreOrderSortedByNameWithRelativeNames) {
    TempFolder t;
    t.file("b.txt", 3);
    t.file("A.txt", 2);
    t.file("a2/z.bin", 5);
    t.folder("C");
    t.file(".hidden", 1);
    t.file(".cache/inner", 4);
    job::ListRequest request;
    request.baseFolder = t.path();
    request.includeSubfolders = true;
    const std::vector<Seen> expected{
        {".cache\\", 0, true, false, false}, {".cache\\inner", 4, false, false, false},
        {".hidden", 1, false, false, false}, {"A.txt", 2, false, false, false},
        {"a2\\", 0, true, false, false},     {"a2\\z.bin", 5, false, false, false},
        {"b.txt", 3, false, false, false},   {"C\\", 0, true, false, false}};
    EXPECT_EQ(list(request), expected);

    request.includeSubfolders = false;
    RecordingSink sink;
    job::DiskLister().list(request, sink);
    EXPECT_EQ(sink.seen.size(), 6u);
    EXPECT_EQ(sink.paths[2], t / "A.txt");
}

TEST(DiskLister, MasksDatesAndAttributes) {
    TempFolder t;
    t.file("photo.JPG", 1);
    t.file("b.jpg", 1);
    t.file("doc.txt", 1);
    t.file(".dot.jpg", 1);
    t.file("ro.jpg", 1);
    ASSERT_EQ(chmod((t / "ro.jpg").c_str(), 0444), 0);
    setTime(t.file("old.jpg", 1), 1'000);
    t.file("old/new.jpg", 1);
    setTime(t / "old", 1'000);
    t.file(".cache/x.jpg", 1);
    job::ListRequest request;
    request.baseFolder = t.path();
    request.includeSubfolders = true;
    request.includeMasks = {"*.jpg"};
    request.excludeMasks = {"b*"};
    request.minModified = 2'000'000;
    request.excludedAttributes = job::kAttrReadOnly | job::kAttrHidden;
    const std::vector<Seen> expected{
        {".cache\\", 0, true, true, false}, {".dot.jpg", 1, false, true, false},
        {"b.jpg", 1, false, true, false},   {"doc.txt", 1, false, true, false},
        {"old\\", 0, true, false, false},   {"old\\new.jpg", 1, false, false, false},
        {"old.jpg", 1, false, true, false}, {"photo.JPG", 1, false, false, false},
        {"ro.jpg", 1, false, true, false}};
    EXPECT_EQ(list(request), expected);
}

// The exact name matches only "a*b" and is not read as a pattern. Include masks are skipped, but
// exclude masks still mark the entry excluded.
TEST(DiskLister, ExactNameIsNotAPattern) {
    TempFolder t;
    t.file("a*b", 1);
    t.file("axb", 2);
    t.file("a?b", 3);
    job::ListRequest request;
    request.baseFolder = t.path();
    request.exactName = "a*b";
    request.includeMasks = {"*.none"}; // never applies to a file item
    EXPECT_EQ(list(request), (std::vector<Seen>{{"a*b", 1, false, false, false}}));
    request.excludeMasks = {"a*"};
    EXPECT_EQ(list(request), (std::vector<Seen>{{"a*b", 1, false, true, false}}));
}

// A link to a file is listed with its target's size. The folder link, the broken link and the FIFO
// are left out.
TEST(DiskLister, LinksAndSpecialFiles) {
    TempFolder t;
    const std::string target = t.file("outside/data.bin", 7);
    t.folder("base/real");
    ASSERT_EQ(symlink(target.c_str(), (t / "base/file-link").c_str()), 0);
    ASSERT_EQ(symlink((t / "outside").c_str(), (t / "base/dir-link").c_str()), 0);
    ASSERT_EQ(symlink((t / "missing").c_str(), (t / "base/broken").c_str()), 0);
    ASSERT_EQ(mkfifo((t / "base/fifo").c_str(), 0600), 0);
    job::ListRequest request;
    request.baseFolder = t / "base";
    request.includeSubfolders = true;
    EXPECT_EQ(list(request), (std::vector<Seen>{{"file-link", 7, false, false, false},
                                                {"real\\", 0, true, false, false}}));
    // An item that is itself a link to a folder is listed as that folder.
    ASSERT_EQ(symlink((t / "outside").c_str(), (t / "item-link").c_str()), 0);
    request.baseFolder = t / "item-link";
    EXPECT_EQ(list(request), (std::vector<Seen>{{"data.bin", 7, false, false, false}}));
}

// A backslash, tab, newline or non-UTF-8 byte in a name marks the entry unrepresentable. Such a
// folder is reported but not entered, so bad\dir/inside is absent.
TEST(DiskLister, NamesThatCannotStandInTheIndex) {
    TempFolder t;
    t.file("back\\slash", 1);
    t.file("tab\tname", 1);
    t.file("line\nbreak", 1);
    t.file(std::string("latin1-\xe9"), 1);
    t.file("bad\\dir/inside", 1);
    t.file("fine", 1);
    job::ListRequest request;
    request.baseFolder = t.path();
    request.includeSubfolders = true;
    const std::vector<Seen> seen = list(request);
    ASSERT_EQ(seen.size(), 6u); // the odd folder is reported, not descended
    int odd = 0;
    for (const Seen& s : seen) {
        odd += s.unrepresentable;
        EXPECT_EQ(s.unrepresentable, s.name != "fine") << s;
    }
    EXPECT_EQ(odd, 5);
}

TEST(DiskLister, AbortEndsTheListing) {
    TempFolder t;
    for (const char* name : {"a", "b", "c", "d/e", "d/f"})
        t.file(name, 1);
    job::ListRequest request;
    request.baseFolder = t.path();
    request.includeSubfolders = true;
    RecordingSink sink;
    sink.abortAfter = 4;
    job::DiskLister().list(request, sink);
    EXPECT_EQ(sink.seen.size(), 4u);
    EXPECT_EQ(sink.seen.back().name, "d\\");
}

// probe gives the kind and size of one path and an empty result when the path is missing.
TEST(DiskLister, Probe) {
    TempFolder t;
    job::DiskLister lister;
    const std::string file = t.file("f", 12);
    const auto fileInfo = lister.probe(file);
    ASSERT_TRUE(fileInfo);
    EXPECT_FALSE(fileInfo->folder);
    EXPECT_EQ(fileInfo->size, 12);
    const auto folderInfo = lister.probe(t.folder("d"));
    ASSERT_TRUE(folderInfo);
    EXPECT_TRUE(folderInfo->folder);
    EXPECT_EQ(folderInfo->size, 0); // not the 4,096 bytes a directory has on Linux
    EXPECT_FALSE(lister.probe(t / "missing"));
}

// The folder is made unreadable with mode 0 and reported by its full path. The mode is set back
// afterwards so the temporary folder can be removed.
TEST(DiskLister, UnreadableFolderIsReported) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    TempFolder t;
    t.file("locked/x", 1);
    ASSERT_EQ(chmod((t / "locked").c_str(), 0), 0);
    job::ListRequest request;
    request.baseFolder = t.path();
    request.includeSubfolders = true;
    RecordingSink sink;
    job::DiskLister().list(request, sink);
    EXPECT_EQ(sink.unreadable, std::vector<std::string>{t / "locked"});
    chmod((t / "locked").c_str(), 0700);
}

} // namespace
} // namespace jobtest

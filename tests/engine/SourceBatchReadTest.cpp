// Sources read whole in batches (through the kernel's submission ring, or one after another
// with a read of a byte more than the size) give what opening each with open() and reading its
// size gave before: the same bytes, and the same error for every source that changed kind or
// size since it was listed.

#include "TempFolder.h"

#include "base/UniqueFd.h"
#include "engine/image/PosixSourceFiles.h"
#include "engine/image/SourceRing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

// One source as the listing recorded it: `size` is the length noted at listing time, which may no
// longer match the file, and `name` labels failures and lets a test pick one outcome.
struct Case {
    std::string name;
    std::string path;
    std::uint64_t offset = 0;
    std::size_t size = 0; // as listed
};

// A file whose whole path is longer than the system takes, though its folder's path is not.
std::string fileBeyondPathLimit(testing_support::TempFolder& temp, const std::string& content) {
    // Each level adds 201 characters ("/" plus 200), so the loop below ends once one more level
    // would reach PATH_MAX; the returned path is then at least PATH_MAX long while its folder's
    // path is shorter.
    const std::string name(200, 'n');
    std::string path = temp.makeFolder("deep");
    // Descending through folder handles with mkdirat() and openat() keeps every call on a short
    // name, so building the tree never passes a long path to the system.
    base::UniqueFd folder(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    while (path.size() + 1 + name.size() < PATH_MAX) {
        ::mkdirat(folder.get(), name.c_str(), 0700);
        folder.reset(::openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        path += "/" + name;
    }
    // Created relative to the deepest handle; opening the returned full path by name is what must
    // fail with ENAMETOOLONG.
    const base::UniqueFd file(
        ::openat(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    EXPECT_EQ(::write(file.get(), content.data(), content.size()),
              static_cast<ssize_t>(content.size()));
    return path + "/" + name;
}

// Writers held open on FIFOs among the sources: a read of such a FIFO would wait for its data.
using Writers = std::vector<base::UniqueFd>;

std::string fifoWithWriter(testing_support::TempFolder& temp, const std::string& name,
                           const std::string& written, Writers& writers) {
    const std::string path = temp.makeFifo(name);
    // Opening a FIFO read-write with O_NONBLOCK returns at once instead of waiting for a reader,
    // and the descriptor held in `writers` keeps a writer present, so a reader of the FIFO waits
    // for more data instead of seeing end of file.
    writers.emplace_back(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    EXPECT_EQ(::write(writers.back().get(), written.data(), written.size()),
              static_cast<ssize_t>(written.size()));
    return path;
}

std::vector<Case> trickySources(testing_support::TempFolder& temp, Writers& writers) {
    // Counters joined by commas and cut to exactly 10000 bytes, so reads at different offsets give
    // different bytes.
    std::string text;
    for (int i = 0; text.size() < 10000; ++i)
        text += std::to_string(i) + ",";
    text.resize(10000);
    const std::string file = temp.writeFile("file.txt", text);
    const std::string empty = temp.writeFile("empty.txt", "");
    // Listed sizes differ from the files on purpose: "grown since" lists 6000 of a 10000-byte
    // file, "shrunk since" lists 12000, and "emptied since" lists 5 bytes of an empty file.
    std::vector<Case> cases = {
        {"as listed", file, 0, 10000},
        {"grown since", file, 0, 6000},
        {"shrunk since", file, 0, 12000},
        {"emptied since", empty, 0, 5},
        {"a range inside", file, 4096, 2048},
        {"a range past the end", file, 8192, 4096},
        {"missing", temp / "missing.txt", 0, 10},
        {"a folder now", temp.makeFolder("folder"), 0, 10},
        {"a FIFO now", temp.makeFifo("fifo"), 0, 10},
        {"a FIFO with a writer", fifoWithWriter(temp, "written fifo", "", writers), 0, 10},
        {"a FIFO holding the listed size", fifoWithWriter(temp, "full fifo", "0123456789", writers),
         0, 10},
        {"a link to the file", temp.makeSymlink("link", file), 0, 10000},
        {"a dangling link", temp.makeSymlink("dangling", temp / "nowhere"), 0, 10},
        {"below a file", file + "/below", 0, 10},
        {"a zero device", "/dev/zero", 0, 100},
        {"an empty device", "/dev/null", 0, 100},
        {"through a linked folder", temp.makeSymlink("linked", temp.path().string()) + "/file.txt",
         0, 10000},
        {"through a parent step", temp.makeFolder("step") + "/../file.txt", 0, 10000},
        {"in a missing folder", temp / "gone/file.txt", 0, 10},
        {"in a folder that is a link to nowhere", temp / "dangling/file.txt", 0, 10},
        {"named by its folder alone", temp.makeFolder("trailing") + "/", 0, 10},
        {"a path longer than the system takes", fileBeyondPathLimit(temp, "0123456789"), 0, 10},
    };
    // More than one system call of the ring takes, in between the others.
    for (int i = 0; i < 40; ++i) {
        // Sizes vary as i * 97 % 3000; one file in seven is listed a byte longer than it is, e.g.
        // i = 3 holds 291 bytes but is listed as 292.
        const std::string content(static_cast<std::size_t>(i * 97 % 3000), char('a' + i % 26));
        cases.push_back({"file " + std::to_string(i),
                         temp.writeFile("many/" + std::to_string(i), content), 0,
                         content.size() + (i % 7 == 3 ? 1 : 0)});
    }
    return cases;
}

// Outcomes compare field by field; `data` holds only the bytes the read reported, never more than
// the listed size.
struct Outcome {
    bool opened = true;
    int openError = 0;
    int readError = 0;
    std::string data;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "opened " << outcome.opened << ", open error " << outcome.openError
               << ", read error " << outcome.readError << ", " << outcome.data.size() << " bytes";
}

// Runs `readWhole` over all cases at once and turns each WholeRead into an Outcome; `read.path`
// points into `cases`, which must outlive the call.
std::vector<Outcome> readAll(const std::vector<Case>& cases,
                             const std::function<void(std::span<dw::WholeRead>)>& readWhole) {
    std::vector<std::vector<std::uint8_t>> buffers;
    std::vector<dw::WholeRead> reads;
    for (const Case& source : cases) {
        // One byte more than the listed size gives room for the extra byte a reader may ask for to
        // notice growth; the 0xEE filler marks bytes nothing wrote.
        buffers.emplace_back(source.size + 1, std::uint8_t{0xEE});
        dw::WholeRead read;
        read.path = &source.path;
        read.offset = source.offset;
        read.size = source.size;
        // Points into the inner buffer, whose heap block stays where it is when `buffers` grows
        // and moves its vectors.
        read.out = buffers.back().data();
        reads.push_back(read);
    }
    readWhole(reads);
    std::vector<Outcome> outcomes;
    for (const dw::WholeRead& read : reads) {
        // No reader may report more bytes than were listed, whatever the file holds now.
        EXPECT_LE(read.bytes, read.size);
        outcomes.push_back({read.opened, read.openError, read.readError,
                            std::string(reinterpret_cast<const char*>(read.out),
                                        std::min(read.bytes, read.size))});
    }
    return outcomes;
}

// What the engine's reader got before: open(), then one read() of the listed size.
std::vector<Outcome> referenceOutcomes(const std::vector<Case>& cases) {
    dw::PosixSourceFiles files;
    return readAll(cases, [&](std::span<dw::WholeRead> reads) {
        // The qualified call takes SourceFiles's own batchReader, not any override
        // PosixSourceFiles may have.
        files.SourceFiles::batchReader()->readWhole(reads);
    });
}

void expectSameOutcomes(const std::vector<Case>& cases, const std::vector<Outcome>& actual) {
    // The reference is built from the same cases, so both sides see the files in the same state.
    const std::vector<Outcome> expected = referenceOutcomes(cases);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << cases[i].name;
}

// Pins down the reference itself: folders, FIFOs and devices are refused at open, and a read gives
// the listed size at most, or what the file holds when it has shrunk, e.g. 10000 - 8192 = 1808
// bytes for the range past the end.
TEST(SourceBatchRead, TheReferenceRefusesWhatIsNoLongerAFile) {
    testing_support::TempFolder temp;
    Writers writers;
    const std::vector<Case> cases = trickySources(temp, writers);
    const std::vector<Outcome> outcomes = referenceOutcomes(cases);
    auto outcome = [&](const std::string& name) {
        return outcomes[static_cast<std::size_t>(
            std::find_if(cases.begin(), cases.end(),
                         [&](const Case& source) { return source.name == name; }) -
            cases.begin())];
    };
    EXPECT_EQ(outcome("a folder now").openError, EISDIR);
    EXPECT_EQ(outcome("a FIFO now").openError, EINVAL);
    EXPECT_EQ(outcome("a FIFO holding the listed size").openError, EINVAL);
    EXPECT_EQ(outcome("a zero device").openError, EINVAL);
    EXPECT_EQ(outcome("missing").openError, ENOENT);
    EXPECT_EQ(outcome("a path longer than the system takes").openError, ENAMETOOLONG);
    EXPECT_EQ(outcome("grown since").data.size(), 6000u);
    EXPECT_EQ(outcome("shrunk since").data.size(), 10000u);
    EXPECT_EQ(outcome("a range past the end").data.size(), 10000u - 8192u);
}

TEST(SourceBatchRead, OneAfterAnotherGivesWhatOpenAndReadGave) {
    testing_support::TempFolder temp;
    Writers writers;
    const std::vector<Case> cases = trickySources(temp, writers);
    // Each source in turn through readWholeSource, with no batching.
    expectSameOutcomes(cases, readAll(cases, [](std::span<dw::WholeRead> reads) {
                           for (dw::WholeRead& read : reads)
                               dw::readWholeSource(read);
                       }));
}

TEST(SourceBatchRead, TheRingGivesWhatOpenAndReadGave) {
    const std::unique_ptr<dw::SourceRing> ring = dw::SourceRing::open();
    // Skipped rather than failed: a kernel or sandbox may withhold the ring from this process.
    if (!ring)
        GTEST_SKIP() << "the kernel has no submission ring for this process";
    testing_support::TempFolder temp;
    Writers writers;
    const std::vector<Case> cases = trickySources(temp, writers);
    // A read that waits for a FIFO's writer would hold the image build for good: the writers
    // are closed after a while so that the test ends.
    auto readThroughRing = [&] {
        // Reading on its own thread lets this thread time out instead of hanging with it.
        std::future<std::vector<Outcome>> reading = std::async(std::launch::async, [&] {
            return readAll(cases, [&](std::span<dw::WholeRead> reads) { ring->readWhole(reads); });
        });
        if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "the ring waited for a FIFO's writer";
            // Closing the writers gives any waiting FIFO read its end of file, so the reading
            // thread can return and get() below does not hang.
            writers.clear();
        }
        return reading.get();
    };
    expectSameOutcomes(cases, readThroughRing());
    // The ring is used again after sources it could not read itself.
    expectSameOutcomes(cases, readThroughRing());
}

} // namespace

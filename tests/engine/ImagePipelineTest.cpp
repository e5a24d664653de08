// Building an image file through the reader and writer threads: the cache queue, states,
// callbacks, the file-error behaviour, abort and failures.

#include "ImageBytes.h"
#include "PipelineDoubles.h"
#include "ProducedImage.h"
#include "TempFolder.h"

#include "engine/burn/BurnPipeline.h"
#include "engine/burn/CacheQueue.h"
#include "engine/burn/ImageFileTarget.h"
#include "engine/burn/ImageWriter.h"
#include "engine/layout/LayoutDir.h"
#include "engine/object/EngineErrorText.h"
#include "engine/object/ImageEngine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using dw::EngineError;
using dw::EngineState;
using dw::ImageEngine;
using namespace testing_support;

// 2 × 1024 × 1024 bytes divided by 65,536 bytes per chunk gives 32 chunks, which matches the chunk
// size that cachePosition counts in below.
constexpr std::int32_t kSmallCache = 2 * 1024 * 1024; // 32 chunks

// An xorshift32 stream seeded by seed. The same seed always gives the same bytes, and different
// seeds give different contents, so misplaced data shows up in comparisons.
std::string pattern(std::size_t size, int seed) {
    std::string out(size, '\0');
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

// The descriptors' creation and modification dates differ between two builds.
void blankDescriptorDates(std::vector<std::uint8_t>& image, std::uint32_t terminator) {
    // Sectors 16 up to the terminator hold the volume descriptors. In each one, bytes 813–846 are
    // the two 17-byte creation and modification date fields of ISO 9660, so they are zeroed before
    // comparing.
    for (std::uint32_t sector = 16; sector < terminator; ++sector)
        std::fill_n(image.begin() + sector * 2048 + 813, 34, 0);
}

TEST(CacheQueue, HandsChunksOverInOrderAndPrimesWhenFull) {
    // The second argument to push is the room the reader may fill. With three chunks waiting and
    // room 3, the fourth push blocks until a take frees a place.
    dw::CacheQueue queue(4);
    for (std::size_t i = 0; i < 3; ++i) {
        auto chunk = queue.emptyChunk();
        chunk->bytes = 2048 * (i + 1);
        ASSERT_TRUE(queue.push(std::move(chunk), 3));
    }
    EXPECT_EQ(queue.waiting(), 3u);
    std::thread pusher([&] { EXPECT_TRUE(queue.push(queue.emptyChunk(), 3)); });
    EXPECT_TRUE(queue.waitPrimed()) << "a reader that finds no room primes the queue";
    EXPECT_EQ(queue.waiting(), 3u) << "it waits instead of adding a fourth";
    EXPECT_EQ(queue.take()->bytes, 2048u);
    pusher.join();
    EXPECT_EQ(queue.waiting(), 3u);
    queue.finish();
    EXPECT_EQ(queue.take()->bytes, 4096u);
    EXPECT_EQ(queue.take()->bytes, 6144u);
    // The pusher's chunk, whose byte count was never set, still comes out before the end of the
    // stream.
    EXPECT_NE(queue.take(), nullptr);
    EXPECT_EQ(queue.take(), nullptr) << "the end of the stream";
}

// Chunks written together reach the image file whole and in order, the last one padded, and
// however many are handed over at once.
TEST(ImageFileTarget, WritesChunksHandedOverTogetherInOrder) {
    TempFolder temp;
    const std::string path = temp / "image.iso";
    int error = 0;
    // The error code is only filled when creation fails; it is not inspected here.
    const auto target = dw::ImageFileTarget::create(path, error);
    ASSERT_NE(target, nullptr);
    dw::CacheQueue queue(80);
    std::vector<std::unique_ptr<dw::Chunk>> chunks;
    std::string expected;
    for (int i = 0; i < 70; ++i) {
        auto chunk = queue.emptyChunk();
        // The last chunk carries 3 sectors (6144 bytes); every other chunk is full.
        chunk->bytes = i == 69 ? 3 * 2048 : dw::Chunk::kBytes;
        const std::string content = pattern(chunk->bytes, i);
        std::memcpy(chunk->data.get(), content.data(), content.size());
        expected += content;
        chunks.push_back(std::move(chunk));
    }
    // The expected bytes are padded with zeros to 70 whole chunks, because the last chunk is
    // written out whole.
    expected.resize(70 * dw::Chunk::kBytes, '\0');
    std::vector<dw::Chunk*> order;
    for (const auto& chunk : chunks)
        order.push_back(chunk.get());
    // writeInOrder returns how many chunks it wrote, whether it is handed one chunk or many.
    EXPECT_EQ(target->writeInOrder(std::span(order).first(1)), 1u);
    EXPECT_EQ(target->writeInOrder(std::span(order).subspan(1)), 69u);
    EXPECT_TRUE(target->close());
    const auto written = readWholeFile(path);
    EXPECT_TRUE(std::string(written.begin(), written.end()) == expected);

    // /dev/full opens but fails every write, so a write of all 70 chunks must count none. Where it
    // cannot be opened, the check is skipped.
    const auto full = dw::ImageFileTarget::create("/dev/full", error);
    if (full) {
        EXPECT_EQ(full->writeInOrder(order), 0u) << "nothing counts as written";
    }
}

// A writer that takes several chunks at once waits for as many as it takes (or all the reader
// queues before it waits for room, or the end), so chunks queued one by one come to it together.
TEST(CacheQueue, ATakerOfSeveralGetsThemTogether) {
    // limit is the queue capacity, most is the largest batch the writer takes, room is passed to
    // every push, pushed is how many chunks the reader pushes, finish says whether the stream is
    // ended, and expected is the batch size the writer should get.
    struct Case {
        std::size_t limit;
        std::size_t most;
        std::size_t room;
        std::size_t pushed;
        bool finish;
        std::size_t expected;
    };
    const Case cases[] = {
        {40, 16, 39, 16, false, 16}, // as many as it takes
        {4, 16, 3, 3, false, 3},     // a small cache: as many as the reader queues before it waits
        {40, 16, 39, 5, true, 5},    // the end of the stream with fewer waiting
        {40, 1, 39, 1, false, 1},    // one at a time, as a disc takes them
    };
    for (const Case& c : cases) {
        dw::CacheQueue queue(c.limit);
        std::vector<std::unique_ptr<dw::Chunk>> taken;
        // takeSome blocks on its own thread while the pushes arrive 2 ms apart.
        std::thread writer([&] { queue.takeSome(taken, c.most); });
        for (std::size_t i = 0; i < c.pushed; ++i) {
            auto chunk = queue.emptyChunk();
            chunk->bytes = 2048 * (i + 1);
            ASSERT_TRUE(queue.push(std::move(chunk), c.room));
            // The pause means a taker that returned on the first chunk would hold fewer than
            // expected.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (c.finish)
            queue.finish();
        writer.join();
        ASSERT_EQ(taken.size(), c.expected) << "limit " << c.limit << ", pushed " << c.pushed;
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i]->bytes, 2048 * (i + 1));
        // Stops the queue before it is destroyed, so no thread is left waiting on it.
        queue.stop();
    }
}

TEST(CacheQueue, StopWakesEveryWaiterAndDropsWhatWaits) {
    // Capacity 2 with room 1: one push fits, and the second blocks.
    dw::CacheQueue queue(2);
    ASSERT_TRUE(queue.push(queue.emptyChunk(), 1));
    std::thread pusher([&] { EXPECT_FALSE(queue.push(queue.emptyChunk(), 1)); });
    EXPECT_TRUE(queue.waitPrimed());
    // Stopping makes the blocked push return false, drops the waiting chunk, and makes take return
    // null and waitPrimed return false from then on.
    queue.stop();
    pusher.join();
    EXPECT_EQ(queue.waiting(), 0u);
    EXPECT_EQ(queue.take(), nullptr);
    EXPECT_FALSE(queue.waitPrimed());
}

class Pipeline : public ::testing::Test {
protected:
    // Routes onCompletion to completion_ before any test starts the pipeline.
    Pipeline() { useCompletion(&completion_); }

    // state_ and errors_ are declared before pipeline_, which holds references to them. pipeline_
    // is therefore destroyed first.
    std::atomic<EngineState> state_{EngineState::Idle};
    dw::EngineErrors errors_;
    CompletionRecord completion_;
    dw::BurnPipeline pipeline_{state_, errors_};
};

// The reader keeps one chunk of room while it reads files; the header and UDF parts fill the
// cache to its limit.
TEST_F(Pipeline, ReaderWaitsAtTheCacheLimitOfItsPhase) {
    // The reader is run once outside the file phase and once inside it.
    for (bool files : {false, true}) {
        CompletionRecord completion;
        useCompletion(&completion);
        Gate begin;
        auto target = std::make_unique<RecordingTarget>();
        target->beginGate = &begin;
        RecordingTarget* seen = target.get();
        // A source of 2048 sectors (64 chunks), the target, the callback with user value 5, and
        // the 2 MiB cache.
        dw::BurnPipeline::Job job{std::make_unique<NumberedSource>(64 * 32, files),
                                  std::move(target),
                                  &onCompletion,
                                  5,
                                  kSmallCache,
                                  {}};
        ASSERT_TRUE(pipeline_.start(std::move(job)));
        // The begin gate holds the writer, so the reader fills the cache before the check. Outside
        // files it fills all 32 chunks; while reading files it keeps one free, giving 31 × 65,536
        // = 2,031,616 bytes.
        EXPECT_EQ(pipeline_.cachePosition(), (files ? 31 : 32) * 65536);
        begin.waitUntilReached();
        // While the writer waits in begin, the state is already Writing.
        EXPECT_EQ(state_.load(), EngineState::Writing);
        begin.open();
        EXPECT_EQ(completion.waitFailed(), 0);
        EXPECT_EQ(completion.userValue, 5);
        pipeline_.waitForThreads();
        // 64 chunks of 32 sectors each, so chunk i starts at sector i × 32.
        ASSERT_EQ(seen->firstSectors.size(), 64u);
        for (std::uint32_t i = 0; i < 64; ++i)
            EXPECT_EQ(seen->firstSectors[i], i * 32) << "chunks in order";
        EXPECT_EQ(pipeline_.blocksWritten(), 64u * 32);
        // The cache is empty once the writer has taken everything.
        EXPECT_EQ(pipeline_.cachePosition(), 0);
    }
}

TEST_F(Pipeline, StatesFromWritingToClosingToIdle) {
    Gate close;
    auto target = std::make_unique<RecordingTarget>();
    target->closeGate = &close;
    EngineState duringCallback = EngineState::Writing;
    // Records the state the engine is in while the callback runs.
    completion_.during = [&] {
        duringCallback = state_.load();
    };
    ASSERT_TRUE(pipeline_.start({std::make_unique<NumberedSource>(96, false),
                                 std::move(target),
                                 &onCompletion,
                                 0,
                                 kSmallCache,
                                 {}}));
    // With the writer paused inside close, the state is Closing and all 96 sectors are already
    // counted.
    close.waitUntilReached();
    EXPECT_EQ(state_.load(), EngineState::Closing);
    EXPECT_EQ(pipeline_.blocksWritten(), 96u);
    close.open();
    EXPECT_EQ(completion_.waitFailed(), 0);
    EXPECT_EQ(duringCallback, EngineState::Idle) << "idle before the callback";
    // The callback comes from a pipeline thread, not from the test's thread.
    EXPECT_NE(completion_.thread, std::this_thread::get_id());
}

TEST_F(Pipeline, AFailedWriteStopsTheBurnAndStillCloses) {
    Gate close;
    auto target = std::make_unique<RecordingTarget>();
    // Every write fails, but the target is still closed, and the state stays WriteFailed until the
    // close finishes.
    target->failWrites = true;
    target->closeGate = &close;
    ASSERT_TRUE(pipeline_.start({std::make_unique<NumberedSource>(96, false),
                                 std::move(target),
                                 &onCompletion,
                                 0,
                                 kSmallCache,
                                 {}}));
    close.waitUntilReached();
    EXPECT_EQ(state_.load(), EngineState::WriteFailed);
    close.open();
    EXPECT_EQ(completion_.waitFailed(), 1);
    EXPECT_EQ(state_.load(), EngineState::Idle);
    const auto error = errors_.take();
    EXPECT_EQ(error.error, EngineError::CannotCreateFile);
    // "target" is the path that RecordingTarget reports for itself.
    EXPECT_EQ(error.path, "target");
}

TEST_F(Pipeline, AbortStopsTheWriterWhichStillClosesAndReportsTheFailure) {
    Gate begin;
    auto target = std::make_unique<RecordingTarget>();
    target->beginGate = &begin;
    ASSERT_TRUE(pipeline_.start({std::make_unique<NumberedSource>(64 * 32, false),
                                 std::move(target),
                                 &onCompletion,
                                 0,
                                 kSmallCache,
                                 {}}));
    begin.waitUntilReached();
    // The writer is held in begin, so the abort acts while the cache is full. The state turns to
    // Aborting at once, and the cached chunks are dropped.
    pipeline_.abort();
    EXPECT_EQ(state_.load(), EngineState::Aborting);
    EXPECT_EQ(pipeline_.cachePosition(), 0) << "the waiting chunks are dropped";
    begin.open();
    EXPECT_EQ(completion_.waitFailed(), 1);
    EXPECT_EQ(state_.load(), EngineState::Idle);
    EXPECT_EQ(errors_.take().error, EngineError::Aborted);
    // A second abort, made once the engine is idle again, must leave no error behind.
    pipeline_.abort();
    EXPECT_EQ(errors_.take().error, EngineError::None) << "an abort while idle sets nothing";
}

// The reader ends first: after the completion the program may change the layout the reader
// reads, so the completion waits until the reader has left its source, even after an abort.
TEST_F(Pipeline, TheCompletionComesAfterTheReaderHasEnded) {
    Gate stall;
    auto source = std::make_unique<NumberedSource>(64 * 32, true);
    source->gate = &stall;
    // 40 × 32 = 1280 sectors, which is past the 32-chunk cache. The writer is therefore running
    // when the reader stalls.
    source->stallAt = 40 * 32;
    NumberedSource* reader = source.get();
    bool readerGoneAtCompletion = false;
    completion_.during = [&] {
        readerGoneAtCompletion = reader->leftGate.load();
    };
    ASSERT_TRUE(pipeline_.start({std::move(source),
                                 std::make_unique<RecordingTarget>(),
                                 &onCompletion,
                                 0,
                                 kSmallCache,
                                 {}}));
    stall.waitUntilReached();
    pipeline_.abort();
    // The reader is held inside its source, so the completion must not arrive yet, even though the
    // burn was aborted.
    EXPECT_FALSE(completion_.arrivesWithin(std::chrono::milliseconds(50)))
        << "no completion while the reader is still inside its source";
    stall.open();
    EXPECT_EQ(completion_.waitFailed(), 1);
    EXPECT_TRUE(readerGoneAtCompletion);
    pipeline_.waitForThreads();
}

TEST_F(Pipeline, AnImageThatDoesNotMatchItsPlanFails) {
    auto source = std::make_unique<NumberedSource>(64, false);
    // The source stops short of what its plan promises, before the cache is primed.
    source->completes = false;
    EXPECT_FALSE(pipeline_.start({std::move(source),
                                  std::make_unique<RecordingTarget>(),
                                  &onCompletion,
                                  0,
                                  kSmallCache,
                                  {}}))
        << "the reader failed before the cache was primed: no writer, no callback";
    EXPECT_EQ(completion_.calls, 0);
    EXPECT_EQ(errors_.take().error, EngineError::NotPrepared);
}

// A stream that ends before the last sector of the image is a failed burn, even when nothing
// reported an error; the sectors written are compared before the count is set to the size.
TEST_F(Pipeline, AStreamThatEndsShortIsAFailure) {
    // Drives BurnControl and ImageWriter directly. The stream holds 2 chunks (64 sectors), while
    // the writer is told the image has 3 × 32 = 96.
    dw::CacheQueue queue(8);
    dw::BurnControl control(state_, errors_);
    control.begin(queue);
    for (int i = 0; i < 2; ++i) {
        auto chunk = queue.emptyChunk();
        chunk->bytes = dw::Chunk::kBytes;
        ASSERT_TRUE(queue.push(std::move(chunk), 8));
    }
    queue.finish();
    queue.readerEnded();
    RecordingTarget target;
    std::atomic<std::uint32_t> written{0};
    control.startWriting();
    // Runs the writer on this thread with user value 1, so the completion has arrived by the time
    // run returns.
    dw::ImageWriter(target, queue, control, written, 3 * 32, {&onCompletion, 1, {}}).run();
    EXPECT_EQ(completion_.failed, 1);
    EXPECT_EQ(target.firstSectors.size(), 2u);
    EXPECT_EQ(written.load(), 3u * 32) << "the count still ends at the image size";
    EXPECT_EQ(errors_.take().error, EngineError::None);
}

// Builds through the engine object as do_BuildISOImage does.
class ImageBuild : public ::testing::Test {
protected:
    ImageBuild() {
        useCompletion(&completion_);
        useFileErrors(&fileErrors_);
        // Reads the error path while the file-error callback runs, as a program would call
        // do_GetFileError_Path.
        fileErrors_.pathDuring = [this] {
            return std::string(engine_.fileErrorPath());
        };
    }

    std::string addFile(const std::u16string& dir, const std::u16string& name,
                        const std::string& content) {
        // Each source gets a new numbered file under src, so sources with the same entry name do
        // not collide.
        const std::string source = temp_.writeFile("src/" + std::to_string(next_++), content);
        EXPECT_NE(engine_.insertFileWithName(dir, {source, true}, name, u"", {}), 0);
        return source;
    }
    std::int32_t build(FileErrorCallback fileError = &onFileError, const char* log = nullptr) {
        return engine_.buildIsoImage(iso_.c_str(), &onCompletion, fileError, 42, log);
    }
    // Builds with `shrunk` cut to `shrunkTo` bytes after the plan and the reads of `faulty`
    // failing with EIO from byte `failAt` on; both are skipped, reported in entry order.
    void buildWithShortSources(const std::string& shrunk, std::uintmax_t shrunkTo,
                               const std::string& faulty, std::uint64_t failAt) {
        // Prepares first, so the plan uses the full sizes that are then broken.
        engine_.prepare();
        std::filesystem::resize_file(shrunk, shrunkTo);
        auto files = std::make_unique<ScriptedSourceFiles>();
        files->path = faulty;
        files->failAt = failAt;
        files->error = EIO;
        // The scripted source files make reads of `faulty` fail with errno EIO from byte failAt
        // on.
        engine_.setSourceFiles(std::move(files));
        ASSERT_EQ(build(), 1);
        EXPECT_EQ(completion_.waitFailed(), 0);
        engine_.stopThreads();
        ASSERT_EQ(fileErrors_.calls.size(), 2u);
        // ENODATA reports the file that came up short. The order follows entry order, and both
        // callers add `shrunk` before `faulty`.
        EXPECT_EQ(fileErrors_.calls[0].systemError, ENODATA);
        EXPECT_EQ(fileErrors_.calls[0].path, shrunk);
        EXPECT_EQ(fileErrors_.calls[1].systemError, EIO);
        EXPECT_EQ(fileErrors_.calls[1].path, faulty);
    }
    // The bytes of an entry's extent in the built image.
    std::string extentBytes(const std::u16string& name, std::size_t length) {
        const auto& entry = *engine_.layout().findChild(engine_.layout().root(), name);
        const auto image = readWholeFile(iso_);
        // An entry's extent counts sectors from the plan's dataStart.
        const std::size_t at = (engine_.plan()->dataStart + entry.extent) * 2048;
        return std::string(image.begin() + at, image.begin() + at + length);
    }

    TempFolder temp_;
    ImageEngine engine_;
    std::string iso_ = temp_ / "out.iso";
    CompletionRecord completion_;
    FileErrorRecord fileErrors_;
    int next_ = 0;
};

TEST_F(ImageBuild, WritesExactlyWhatTheProducerPlans) {
    // The 2 MiB cache is smaller than big.bin (3 MiB + 77 bytes), so the build goes through more
    // than one fill of the cache.
    engine_.setCacheSize(kSmallCache);
    engine_.createDir(u"\\", u"docs");
    addFile(u"\\docs", u"readme.txt", "hello");
    addFile(u"\\", u"big.bin", pattern(3 * 1024 * 1024 + 77, 1));
    addFile(u"\\", u"empty.txt", "");
    const std::int32_t planned = engine_.prepare();
    ASSERT_NE(planned, 0);
    engine_.volumeId().set("Backup #1"); // read when the build starts, not at do_Prepare
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(completion_.waitFailed(), 0);
    EXPECT_EQ(completion_.userValue, 42);
    engine_.stopThreads();
    EXPECT_EQ(engine_.state(), EngineState::Idle);
    EXPECT_EQ(engine_.blocksWritten(), engine_.imageSize());
    EXPECT_GE(engine_.imageSize(), planned);

    std::vector<std::uint8_t> built = readWholeFile(iso_);
    // The last chunk is padded, so the file ends on a whole sector.
    EXPECT_EQ(built.size(), std::size_t(engine_.imageSize()) * 2048) << "whole chunks to the end";
    // Bytes 40–48 of sector 16 hold the volume identifier, uppercased in the primary descriptor.
    EXPECT_EQ(std::string(built.begin() + 16 * 2048 + 40, built.begin() + 16 * 2048 + 49),
              "BACKUP #1");
    // produceImage builds the same layout in memory. Only the descriptor dates differ, so they are
    // blanked in both images before comparing.
    std::vector<std::uint8_t> expected = produceImage(engine_).bytes();
    blankDescriptorDates(built, engine_.plan()->terminatorSector);
    blankDescriptorDates(expected, engine_.plan()->terminatorSector);
    EXPECT_TRUE(built == expected);
    EXPECT_TRUE(fileErrors_.calls.empty());
}

TEST_F(ImageBuild, AnUnpreparedLayoutFailsWithErrorOne) {
    addFile(u"\\", u"a.txt", "a");
    // A build without do_Prepare returns 0, sets NotPrepared, and never calls the completion.
    EXPECT_EQ(build(), 0);
    EXPECT_EQ(engine_.takeEngineError().error, EngineError::NotPrepared);
    engine_.prepare();
    addFile(u"\\", u"b.txt", "b");
    EXPECT_EQ(build(), 0) << "a change after do_Prepare";
    EXPECT_EQ(engine_.takeEngineError().error, EngineError::NotPrepared);
    EXPECT_EQ(completion_.calls, 0);
}

TEST_F(ImageBuild, AnImageFileThatCannotBeCreatedIsErrorThree) {
    engine_.prepare();
    iso_ = temp_ / "missing/folder/out.iso";
    EXPECT_EQ(build(), 0);
    const dw::PendingEngineError error = engine_.takeEngineError();
    EXPECT_EQ(error.error, EngineError::CannotCreateFile);
    // Error code 3 turns the stored path into the "creating file" message.
    EXPECT_EQ(dw::engineErrorText(3, error.path), "Error creating file \"" + iso_ + "\"");
}

TEST_F(ImageBuild, AnErrorLeftByAnEarlierOperationDoesNotFailTheBuild) {
    addFile(u"\\", u"a.txt", "a");
    engine_.prepare();
    // A stale error left from earlier neither fails the build nor survives it: it reads None
    // afterwards.
    engine_.setEngineError(EngineError::Aborted);
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(completion_.waitFailed(), 0);
    engine_.stopThreads();
    EXPECT_EQ(engine_.takeEngineError().error, EngineError::None);
}

TEST_F(ImageBuild, AFailedWriteToTheImageFileIsReported) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    addFile(u"\\", u"a.txt", "a");
    engine_.prepare();
    iso_ = "/dev/full";
    // The build still starts (returns 1), because the failure only appears at the first write; it
    // is reported through the completion.
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(completion_.waitFailed(), 1);
    engine_.stopThreads();
    const dw::PendingEngineError error = engine_.takeEngineError();
    EXPECT_EQ(error.error, EngineError::CannotCreateFile);
    EXPECT_EQ(error.path, "/dev/full");
}

TEST_F(ImageBuild, AMissingSourceIsSkippedWithCallbackAndLogLine) {
    const std::string gone = addFile(u"\\", u"gone.txt", "will be removed");
    addFile(u"\\", u"kept.txt", "kept data");
    engine_.prepare();
    // The source is removed after do_Prepare, so the plan still holds its extent.
    std::filesystem::remove(gone);
    const std::string log = temp_ / "errors.log";
    ASSERT_EQ(build(&onFileError, log.c_str()), 1);
    EXPECT_EQ(completion_.waitFailed(), 0) << "a skipped source does not fail the build";
    engine_.stopThreads();
    ASSERT_EQ(fileErrors_.calls.size(), 1u);
    EXPECT_EQ(fileErrors_.calls[0].systemError, ENOENT);
    EXPECT_EQ(fileErrors_.calls[0].userValue, 42);
    EXPECT_EQ(fileErrors_.calls[0].path, gone) << "do_GetFileError_Path during the callback";
    const auto logged = readWholeFile(log);
    // Each log line is the errno, a tab, the path and a newline.
    EXPECT_EQ(std::string(logged.begin(), logged.end()),
              std::to_string(ENOENT) + "\t" + gone + "\n");
    EXPECT_TRUE(engine_.layout().findChild(engine_.layout().root(), u"gone.txt")->skipped);
    // The skipped file's one-sector extent is left as zeros.
    EXPECT_EQ(extentBytes(u"gone.txt", 2048), std::string(2048, '\0'));
    EXPECT_EQ(extentBytes(u"kept.txt", 9), "kept data");
}

TEST_F(ImageBuild, WithoutACallbackAMissingSourceIsSkippedSilently) {
    const std::string gone = addFile(u"\\", u"gone.txt", "x");
    engine_.prepare();
    std::filesystem::remove(gone);
    const std::string log = temp_ / "errors.log";
    ASSERT_EQ(build(nullptr, log.c_str()), 1);
    EXPECT_EQ(completion_.waitFailed(), 0);
    engine_.stopThreads();
    // Without a callback, no log file is created at all.
    EXPECT_FALSE(std::filesystem::exists(log)) << "the log has lines only with a callback";
    EXPECT_TRUE(engine_.layout().findChild(engine_.layout().root(), u"gone.txt")->skipped);
}

TEST_F(ImageBuild, AMissingSourceFailsWhenNotSkipped) {
    struct Case {
        bool skipOn;
        bool answerNo;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        // The name is built from next_ before addFile increments it, so the cases add gone0 and
        // then gone1.
        const std::string gone = addFile(u"\\", u"gone" + std::u16string(1, u'0' + next_), "x");
        engine_.prepare();
        std::filesystem::remove(gone);
        engine_.setSkipFileOnError(c.skipOn);
        fileErrors_.calls.clear();
        fileErrors_.answer = [&] {
            if (c.answerNo)
                engine_.setFileErrorSkip(false);
        };
        // The failure comes before the cache is primed, so build returns 0 and no completion is
        // made.
        EXPECT_EQ(build(), 0) << "failed before the cache was primed: nothing started";
        EXPECT_EQ(fileErrors_.calls.size(), c.skipOn ? 1u : 0u);
        const dw::PendingEngineError error = engine_.takeEngineError();
        EXPECT_EQ(error.error, EngineError::CannotOpenFile);
        EXPECT_EQ(dw::engineErrorText(2, error.path), "Error opening file \"" + gone + "\"");
        EXPECT_EQ(completion_.calls, 0);
        // Removes this case's entry so the next prepare does not meet it again. The dotless name
        // is passed with an added ".", as in gone0.
        engine_.deleteLayoutFile(u"\\", u"gone" + std::u16string(1, u'0' + next_ - 1) + u".");
    }
}

TEST_F(ImageBuild, AFailureAfterTheCacheWasPrimedComesThroughTheCompletion) {
    // first.bin (5 MiB) is larger than the 2 MiB cache, so the writer is already running when the
    // reader reaches gone.txt. The failure then comes through the completion as failed = 1.
    engine_.setCacheSize(kSmallCache);
    engine_.setSkipFileOnError(false);
    addFile(u"\\", u"first.bin", pattern(5 * 1024 * 1024, 2));
    const std::string gone = addFile(u"\\", u"gone.txt", "x");
    engine_.prepare();
    std::filesystem::remove(gone);
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(completion_.waitFailed(), 1);
    engine_.stopThreads();
    const dw::PendingEngineError error = engine_.takeEngineError();
    EXPECT_EQ(error.error, EngineError::CannotOpenFile);
    EXPECT_EQ(error.path, gone);
}

// A source that ends before its planned size, or fails to read, is not written as if it were
// whole: it goes the way of a source that cannot be opened.
TEST_F(ImageBuild, ASourceThatEndsEarlyOrFailsToReadIsSkippedOrFails) {
    const std::string content = pattern(10'000, 3);
    const std::string shrunk = addFile(u"\\", u"shrunk.bin", content);
    const std::string faulty = addFile(u"\\", u"faulty.bin", content);
    // Each 10,000-byte source has a 5-sector extent of 10,240 bytes. The shrunk copy keeps 3000
    // bytes plus 7240 zeros. The faulty one keeps 6144 bytes (3 sectors) plus 4096 zeros.
    buildWithShortSources(shrunk, 3000, faulty, 6144);
    EXPECT_EQ(extentBytes(u"shrunk.bin", 10'240),
              content.substr(0, 3000) + std::string(7240, '\0'));
    EXPECT_EQ(extentBytes(u"faulty.bin", 10'240),
              content.substr(0, 6144) + std::string(4096, '\0'));
    for (const char16_t* name : {u"shrunk.bin", u"faulty.bin"})
        EXPECT_TRUE(engine_.layout().findChild(engine_.layout().root(), name)->skipped);

    // With skipping off, the same shrunk source now fails the build, and its path is the one
    // reported.
    engine_.setSkipFileOnError(false);
    EXPECT_EQ(build(), 0);
    EXPECT_EQ(engine_.takeEngineError().path, shrunk);
}

// Small sources are read whole ahead of the reader, but their extents still span several chunks:
// one that ends early or fails to read past its first chunk keeps its data up to that point,
// zeros after it, and reports the error its read met, in entry order.
TEST_F(ImageBuild, ASmallSourceThatFailsPastItsFirstChunkKeepsItsDataUpToThere) {
    engine_.setCacheSize(kSmallCache);
    const std::string content = pattern(200'000, 6);
    // 200,000 bytes need 98 sectors (97.66 rounded up), which is 200,704 bytes. Both 150,000 and
    // 100,000 lie past the first 65,536-byte chunk.
    const std::size_t extent = 98 * 2048;
    addFile(u"\\", u"whole.bin", content);
    const std::string shrunk = addFile(u"\\", u"shrunk.bin", content);
    const std::string faulty = addFile(u"\\", u"faulty.bin", content);
    buildWithShortSources(shrunk, 150'000, faulty, 100'000);
    const struct {
        const char16_t* name;
        std::size_t good;
    } expected[] = {{u"whole.bin", 200'000}, {u"shrunk.bin", 150'000}, {u"faulty.bin", 100'000}};
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.good);
        EXPECT_EQ(extentBytes(entry.name, extent),
                  content.substr(0, entry.good) + std::string(extent - entry.good, '\0'));
    }
}

TEST_F(ImageBuild, AnUnreadableBootImageIsHandledAsASourceFile) {
    const std::string boot = temp_.writeFile("boot.img", std::string(2048, 'b'));
    // setBootImage returns 1 here. The file is removed after do_Prepare, so its read fails during
    // the build.
    ASSERT_EQ(engine_.setBootImage(boot.c_str()), 1);
    addFile(u"\\", u"a.txt", "a");
    engine_.prepare();
    std::filesystem::remove(boot);
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(completion_.waitFailed(), 0);
    engine_.stopThreads();
    ASSERT_EQ(fileErrors_.calls.size(), 1u);
    EXPECT_EQ(fileErrors_.calls[0].path, boot);
    const auto image = readWholeFile(iso_);
    const std::size_t at = engine_.plan()->bootImageSector * 2048;
    // The boot image's sector is left as zeros, as for any skipped source.
    EXPECT_EQ(std::string(image.begin() + at, image.begin() + at + 2048), std::string(2048, '\0'));
}

TEST_F(ImageBuild, AbortWhileTheReaderIsInASourceFile) {
    engine_.setCacheSize(kSmallCache);
    const std::string slow = addFile(u"\\", u"slow.bin", pattern(6 * 1024 * 1024, 4));
    engine_.prepare();
    Gate stall;
    auto files = std::make_unique<ScriptedSourceFiles>();
    files->path = slow;
    // The stall comes 4 MiB into the 6 MiB file, past the 2 MiB cache, so writing is under way
    // when the abort comes.
    files->stallAt = 4 * 1024 * 1024;
    files->gate = &stall;
    engine_.setSourceFiles(std::move(files));
    ASSERT_EQ(build(), 1);
    stall.waitUntilReached();
    engine_.abortBurn();
    stall.open();
    EXPECT_EQ(completion_.waitFailed(), 1) << "the reader ends at its next piece";
    engine_.stopThreads();
    EXPECT_EQ(engine_.state(), EngineState::Idle);
    EXPECT_EQ(engine_.takeEngineError().error, EngineError::Aborted);
}

TEST_F(ImageBuild, AbortWhileIdleChangesNothing) {
    engine_.abortBurn();
    EXPECT_EQ(engine_.state(), EngineState::Idle);
    EXPECT_EQ(engine_.takeEngineError().error, EngineError::None);
}

TEST_F(ImageBuild, PartialEntriesCarryTheirRange) {
    const std::string content = pattern(20'000, 5);
    const std::string source = temp_.writeFile("whole.bin", content);
    ASSERT_NE(
        engine_.insertFileWithName(u"\\", {source, true}, u"piece.001", u"", {true, 2, 5000, 0}),
        0);
    engine_.prepare();
    ASSERT_EQ(build(), 1);
    EXPECT_EQ(completion_.waitFailed(), 0);
    engine_.stopThreads();
    EXPECT_EQ(extentBytes(u"piece.001", 6144),
              content.substr(4096, 5000) + std::string(1144, '\0'));
}

} // namespace

/*
 * Runs one burn at a time on two OwnThreads. start gives each job a fresh queue, source and
 * target, and binds control_ to the queue before either thread starts. The reader thread runs
 * ImageReader, then ends the source's reading and tells the queue. The writer thread, started once
 * the cache is primed, runs ImageWriter with the completion data and the finished_ flag it sets.
 * The destructor stops and joins, so no thread outlives the members it uses.
 */
#include "engine/burn/BurnPipeline.h"

#include "engine/burn/ImageReader.h"
#include "engine/burn/ImageWriter.h"

#include <algorithm>
#include <system_error>

namespace dw {

BurnPipeline::BurnPipeline(std::atomic<EngineState>& state, EngineErrors& errors)
    : state_(state), control_(state, errors) {}

BurnPipeline::~BurnPipeline() {
    stopAndJoin();
}

bool BurnPipeline::start(Job job) {
    // The previous burn's threads still use queue_, source_ and target_, so they are joined before
    // those are replaced.
    join();
    cacheSize_ = job.cacheSize;
    // A 1 MiB cache with 64 KiB chunks gives 16 chunks. Any cache below 128 KiB, 0 included, still
    // gets 2.
    const std::size_t limit =
        std::max<std::size_t>(2, static_cast<std::size_t>(job.cacheSize) / Chunk::kBytes);
    queue_ = std::make_unique<CacheQueue>(limit);
    source_ = std::move(job.source);
    target_ = std::move(job.target);
    control_.begin(*queue_);
    blocksWritten_ = 0;
    finished_ = false;

    try {
        reader_.start([this] {
            ImageReader(*source_, *queue_, control_).run();
            source_->endReading();
            queue_->readerEnded();
        });
        // False when the queue was stopped before it primed, for example by a source failure. The
        // reader is joined, no writer starts and no callback follows.
        if (!queue_->waitPrimed()) {
            join();
            return false;
        }
        control_.startWriting();
        // The sector count is read on this thread and captured by value for the writer.
        const auto sectors = static_cast<std::uint32_t>(source_->sectors());
        writer_.start([this, sectors, done = job.done, user = job.userValue,
                       afterwards = std::move(job.afterwards)] {
            ImageWriter(*target_, *queue_, control_, blocksWritten_, sectors,
                        {done, user, afterwards, &finished_})
                .run();
        });
    } catch (const std::system_error&) {
        // No thread to run the burn: nothing starts, nothing is reported later.
        control_.stop();
        // Whichever thread did start is joined before the state goes back to idle.
        join();
        state_ = EngineState::Idle;
        return false;
    }
    return true;
}

bool BurnPipeline::busy() const {
    // Its own threads (inside a callback) cannot join themselves.
    if (onOwnThread())
        return true;
    // finished_ starts true and is cleared by start, so a pipeline that never ran a burn is not
    // busy.
    return !finished_.load() && (reader_.joinable() || writer_.joinable());
}

bool BurnPipeline::reap() {
    if (busy())
        return false;
    join();
    return true;
}

void BurnPipeline::stopAndJoin() {
    control_.stop();
    join();
}

std::int32_t BurnPipeline::cachePosition() const {
    if (!queue_)
        return 0;
    // Five waiting chunks are 320 KiB. The clamp matters when the two-chunk minimum exceeds the
    // cache: a 0-byte cache reports 0.
    const std::uint64_t bytes = std::uint64_t{queue_->waiting()} * Chunk::kBytes;
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(bytes, static_cast<std::uint64_t>(cacheSize_)));
}

bool BurnPipeline::onOwnThread() const {
    return reader_.isCurrent() || writer_.isCurrent();
}

void BurnPipeline::join() {
    // Both threads are joined in turn, so this returns only after the reader and the writer have
    // ended.
    reader_.join();
    writer_.join();
}

} // namespace dw

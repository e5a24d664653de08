#include "engine/image/SourceRing.h"

#include "engine/image/PosixSourceFiles.h"

#include <fcntl.h>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace dw {

namespace {

// Four entries a source.
constexpr unsigned kStepsPerSource = 4;
constexpr unsigned kRingEntries = 64;
static_assert(SourceRing::kSourcesPerCall * kStepsPerSource <= kRingEntries);

// O_CLOEXEC is refused for descriptors that live in the ring's own table: they never reach a
// child process anyway.
constexpr int kRingOpenFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK;

enum Step : std::uint64_t { OpenStep = 0, CheckStep = 1, ReadStep = 2, CloseStep = 3 };
constexpr int kNotCompleted = INT_MIN;

int setupRing(io_uring_params& params) {
    return static_cast<int>(::syscall(__NR_io_uring_setup, kRingEntries, &params));
}

int registerWithRing(int fd, unsigned opcode, void* argument, unsigned count) {
    return static_cast<int>(::syscall(__NR_io_uring_register, fd, opcode, argument, count));
}

void* mapRing(int fd, std::size_t bytes, off_t offset) {
    void* mapped =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, offset);
    return mapped == MAP_FAILED ? nullptr : mapped;
}

// The steps a source needs, each one the kernel can do.
bool supportsSteps(int fd) {
    constexpr unsigned kOps = 256;
    std::vector<std::uint8_t> storage(sizeof(io_uring_probe) + kOps * sizeof(io_uring_probe_op));
    auto* probe = reinterpret_cast<io_uring_probe*>(storage.data());
    if (registerWithRing(fd, IORING_REGISTER_PROBE, probe, kOps) < 0)
        return false;
    for (const unsigned op : {IORING_OP_OPENAT, IORING_OP_FADVISE, IORING_OP_READ, IORING_OP_CLOSE})
        if (op > probe->last_op || (probe->ops[op].flags & IO_URING_OP_SUPPORTED) == 0)
            return false;
    return true;
}

template <typename T>
T* fieldAt(void* base, unsigned offset) {
    return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

} // namespace

std::unique_ptr<SourceRing> SourceRing::open() {
    std::unique_ptr<SourceRing> ring(new SourceRing());
    io_uring_params params{};
    params.flags = IORING_SETUP_SUBMIT_ALL;
    ring->fd_ = setupRing(params);
    if (ring->fd_ < 0 && errno == EINVAL) {
        params = {};
        ring->fd_ = setupRing(params);
    }
    // A read linked to the open before it needs the file it opens looked up when it runs.
    if (ring->fd_ < 0 || (params.features & IORING_FEAT_LINKED_FILE) == 0)
        return nullptr;
    ring->submissionRingBytes_ = params.sq_off.array + params.sq_entries * sizeof(unsigned);
    ring->completionRingBytes_ = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    ring->entriesBytes_ = params.sq_entries * sizeof(io_uring_sqe);
    ring->submissionRing_ = mapRing(ring->fd_, ring->submissionRingBytes_, IORING_OFF_SQ_RING);
    ring->completionRing_ = mapRing(ring->fd_, ring->completionRingBytes_, IORING_OFF_CQ_RING);
    ring->entries_ =
        static_cast<io_uring_sqe*>(mapRing(ring->fd_, ring->entriesBytes_, IORING_OFF_SQES));
    if (!ring->submissionRing_ || !ring->completionRing_ || !ring->entries_ ||
        !supportsSteps(ring->fd_))
        return nullptr;
    std::array<int, kSourcesPerCall> emptySlots;
    emptySlots.fill(-1);
    if (registerWithRing(ring->fd_, IORING_REGISTER_FILES, emptySlots.data(), kSourcesPerCall) < 0)
        return nullptr;

    void* sq = ring->submissionRing_;
    ring->submissionHead_ = fieldAt<unsigned>(sq, params.sq_off.head);
    ring->submissionTail_ = fieldAt<unsigned>(sq, params.sq_off.tail);
    ring->submissionMask_ = *fieldAt<unsigned>(sq, params.sq_off.ring_mask);
    ring->submissionArray_ = fieldAt<unsigned>(sq, params.sq_off.array);
    void* cq = ring->completionRing_;
    ring->completionHead_ = fieldAt<unsigned>(cq, params.cq_off.head);
    ring->completionTail_ = fieldAt<unsigned>(cq, params.cq_off.tail);
    ring->completionMask_ = *fieldAt<unsigned>(cq, params.cq_off.ring_mask);
    ring->completions_ = fieldAt<io_uring_cqe>(cq, params.cq_off.cqes);
    return ring;
}

SourceRing::~SourceRing() {
    if (entries_)
        ::munmap(entries_, entriesBytes_);
    if (completionRing_)
        ::munmap(completionRing_, completionRingBytes_);
    if (submissionRing_)
        ::munmap(submissionRing_, submissionRingBytes_);
    if (fd_ >= 0)
        ::close(fd_);
}

io_uring_sqe& SourceRing::nextEntry(std::uint8_t opcode, std::uint8_t flags,
                                    std::uint64_t userData) {
    const unsigned tail = *submissionTail_ + queued_++;
    const unsigned index = tail & submissionMask_;
    submissionArray_[index] = index;
    io_uring_sqe& entry = entries_[index];
    std::memset(&entry, 0, sizeof entry);
    entry.opcode = opcode;
    entry.flags = flags;
    entry.user_data = userData;
    return entry;
}

std::pair<int, const char*> SourceRing::openingOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A path longer than the system takes is opened whole, so that it is refused as open()
    // refuses it, even where its folder alone could be opened.
    if (slash == std::string::npos || slash + 1 == path.size() || path.size() >= PATH_MAX)
        return {AT_FDCWD, path.c_str()};
    const std::string_view folderPath(path.data(), slash == 0 ? 1 : slash);
    auto folder = std::find_if(folders_.begin(), folders_.end(),
                               [&](const OpenFolder& open) { return open.path == folderPath; });
    if (folder == folders_.end()) {
        OpenFolder open{std::string(folderPath), {}};
        open.fd.reset(::open(open.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        folders_.push_back(std::move(open));
        folder = folders_.end() - 1;
    }
    if (!folder->fd)
        return {AT_FDCWD, path.c_str()};
    return {folder->fd.get(), path.c_str() + slash + 1};
}

void SourceRing::queue(const WholeRead& read, int folder, const char* name, unsigned slot,
                       std::uint64_t tag) {
    const auto step = [tag](Step which) {
        return tag << 2 | which;
    };
    io_uring_sqe& open = nextEntry(IORING_OP_OPENAT, IOSQE_IO_LINK, step(OpenStep));
    open.fd = folder;
    open.addr = reinterpret_cast<std::uintptr_t>(name);
    open.open_flags = kRingOpenFlags;
    open.file_index = slot + 1;

    // A FIFO put in the source's place would keep the ring's read waiting for a writer's data,
    // or give what a writer put there: the advice, a no-op on a file, fails on a FIFO and
    // cancels the read, which the plain way then refuses as open() did.
    io_uring_sqe& check =
        nextEntry(IORING_OP_FADVISE, IOSQE_FIXED_FILE | IOSQE_IO_LINK, step(CheckStep));
    check.fd = static_cast<int>(slot);
    check.fadvise_advice = POSIX_FADV_NORMAL;

    // Hard-linked: the close follows a read that gave less than it asked for as well.
    io_uring_sqe& readEntry =
        nextEntry(IORING_OP_READ, IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK, step(ReadStep));
    readEntry.fd = static_cast<int>(slot);
    readEntry.addr = reinterpret_cast<std::uintptr_t>(read.out);
    readEntry.len = static_cast<unsigned>(read.size + 1);
    readEntry.off = read.offset;

    io_uring_sqe& close = nextEntry(IORING_OP_CLOSE, 0, step(CloseStep));
    close.file_index = slot + 1;
}

template <typename Complete>
bool SourceRing::submitAndWait(unsigned expected, Complete complete) {
    __atomic_store_n(submissionTail_, *submissionTail_ + queued_, __ATOMIC_RELEASE);
    unsigned toSubmit = queued_;
    queued_ = 0;
    unsigned seen = 0;
    while (seen < expected) {
        const unsigned wanted = toSubmit > 0 ? 0 : expected - seen;
        const long submitted = ::syscall(__NR_io_uring_enter, fd_, toSubmit, wanted,
                                         IORING_ENTER_GETEVENTS, nullptr, 0);
        if (submitted < 0 && errno != EINTR) {
            broken_ = true;
            return false;
        }
        if (submitted > 0)
            toSubmit -= std::min(toSubmit, static_cast<unsigned>(submitted));
        else if (submitted == 0 && toSubmit > 0) {
            broken_ = true; // entries the kernel will not take
            return false;
        }
        unsigned head = *completionHead_;
        const unsigned tail = __atomic_load_n(completionTail_, __ATOMIC_ACQUIRE);
        for (; head != tail; ++head, ++seen) {
            const io_uring_cqe& done = completions_[head & completionMask_];
            complete(done.user_data, done.res);
        }
        __atomic_store_n(completionHead_, head, __ATOMIC_RELEASE);
    }
    return true;
}

void SourceRing::readWhole(std::span<WholeRead> reads) {
    while (!reads.empty()) {
        const std::span<WholeRead> batch =
            reads.first(std::min<std::size_t>(reads.size(), kSourcesPerCall));
        reads = reads.subspan(batch.size());
        std::array<int, kSourcesPerCall> opened;
        std::array<int, kSourcesPerCall> read;
        opened.fill(kNotCompleted);
        read.fill(kNotCompleted);
        if (!broken_) {
            for (unsigned i = 0; i < batch.size(); ++i) {
                const auto [folder, name] = openingOf(*batch[i].path);
                queue(batch[i], folder, name, i, i);
            }
            submitAndWait(static_cast<unsigned>(batch.size() * kStepsPerSource),
                          [&](std::uint64_t tag, int result) {
                              const auto source = static_cast<std::size_t>(tag >> 2);
                              if (source >= batch.size())
                                  return;
                              if ((tag & 3) == OpenStep)
                                  opened[source] = result;
                              else if ((tag & 3) == ReadStep)
                                  read[source] = result;
                          });
            // Each call opens its folders anew: one replaced since is then found as a path
            // would find it. A ring that failed may still hold opens in a folder: those
            // descriptors stay open until the ring is gone.
            if (!broken_)
                folders_.clear();
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            WholeRead& source = batch[i];
            if (opened[i] > 0) {
                // A kernel that put the file in the process's table: not the ring it claimed.
                ::close(opened[i]);
                broken_ = true;
            }
            if (opened[i] == 0 && read[i] >= 0 && static_cast<std::size_t>(read[i]) == source.size)
                source.bytes = source.size;
            else
                readWholeSource(source); // failed, changed or not completed: the plain way tells
        }
    }
}

} // namespace dw

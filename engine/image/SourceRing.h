#pragma once
// Sources read whole in batches through the kernel's submission ring (io_uring): for each source
// a linked open, a check that it is no FIFO, a read and a close, and for a whole batch one
// system call. The outcomes are those of readWholeSource(): a read that does not give exactly
// the source's size, or is not made, is done again that way, which also tells what kind of
// file it met. Where the kernel has no such ring, or refuses it, open() gives null and the
// caller reads one source after another.

#include "base/UniqueFd.h"
#include "engine/image/SourceFiles.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct io_uring_sqe;
struct io_uring_cqe;

namespace dw {

class SourceRing : public SourceBatchReader {
public:
    // Sources one system call takes at most.
    static constexpr unsigned kSourcesPerCall = 16;

    static std::unique_ptr<SourceRing> open();
    ~SourceRing() override;
    SourceRing(const SourceRing&) = delete;
    SourceRing& operator=(const SourceRing&) = delete;

    void readWhole(std::span<WholeRead> reads) override;

private:
    SourceRing() = default;
    bool map();
    // A source's folder, opened once for the sources in it: each is then opened by its name in
    // the folder, and the kernel does not walk the folder's whole path again for every file.
    struct OpenFolder {
        std::string path;
        base::UniqueFd fd; // not valid when the folder could not be opened
    };

    // The folder and the name to open `path` by: the descriptor of its folder, or AT_FDCWD with
    // the whole path where that folder cannot be opened by itself.
    std::pair<int, const char*> openingOf(const std::string& path);
    // Queues the open, check, read and close of `read` through descriptor slot `slot`, the open
    // of the file `name` in `folder`. A file the check refuses stays in its slot until the slot
    // is opened again or the ring is gone.
    void queue(const WholeRead& read, int folder, const char* name, unsigned slot,
               std::uint64_t tag);
    // The next free entry, cleared, for `opcode` with `flags`, its completion tagged `userData`.
    io_uring_sqe& nextEntry(std::uint8_t opcode, std::uint8_t flags, std::uint64_t userData);
    // Submits what is queued and waits for `expected` completions, handing each to `complete`;
    // false when the ring failed (it is then not used again).
    template <typename Complete>
    bool submitAndWait(unsigned expected, Complete complete);

    int fd_ = -1;
    void* submissionRing_ = nullptr;
    std::size_t submissionRingBytes_ = 0;
    void* completionRing_ = nullptr;
    std::size_t completionRingBytes_ = 0;
    io_uring_sqe* entries_ = nullptr;
    std::size_t entriesBytes_ = 0;
    unsigned* submissionHead_ = nullptr;
    unsigned* submissionTail_ = nullptr;
    unsigned submissionMask_ = 0;
    unsigned* submissionArray_ = nullptr;
    unsigned* completionHead_ = nullptr;
    unsigned* completionTail_ = nullptr;
    unsigned completionMask_ = 0;
    io_uring_cqe* completions_ = nullptr;
    unsigned queued_ = 0; // entries written since the last submission
    // The folders of the sources of the call at hand.
    std::vector<OpenFolder> folders_;
    bool broken_ = false;
};

} // namespace dw

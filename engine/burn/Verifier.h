#pragma once
// The verification after writing, on the writer thread once the completion callback has run:
// every entry of the layout that was written is read back from where it was written (the disc
// or the image file) and compared with its source, every byte or the last byte of each
// 2048-byte block. Each entry and the whole run are reported through the caller's callbacks;
// entries that cannot be read back or differ get a line in the verify log. Nothing it finds
// changes the outcome of the burn.

#include "engine/burn/VerificationEvents.h"

#include <cstdint>
#include <functional>
#include <string>

namespace dw {

class LayoutTree;
class SourceFiles;
class WrittenImage;
struct LayoutFile;

enum class VerifyResult : std::int32_t {
    None = 0,
    CannotOpenImage = 1,
    Directory = 2,
    Imported = 3,
    Empty = 4,
    Skipped = 5,
    SourceUnreadable = 6,
    TargetUnreadable = 7,
    Identical = 8,
    Different = 9,
};

struct VerificationRun {
    std::uint8_t mode = 0;       // 1 every byte, 2 the last byte of each block
    std::size_t entryCount = 0;  // entries of the list when the burn started
    std::uint32_t dataStart = 0; // where the data area begins in the written image
    bool openImageFirst = false; // an image file, which may not open
    VerificationEvents events;
    // Told the source path of each entry as it is verified (do_GetFileVerify_SourcePath).
    std::function<void(const std::string&)> showSourcePath;
};

class Verifier {
public:
    Verifier(LayoutTree& tree, SourceFiles& files, WrittenImage& image, VerificationRun run)
        : tree_(tree), files_(files), image_(image), run_(std::move(run)) {}

    void run();

private:
    VerifyResult verify(const LayoutFile& entry, std::uint32_t& bytesCompared);
    bool sameBlocks(const std::uint8_t* source, const std::uint8_t* target, std::size_t bytes,
                    std::uint32_t& bytesCompared) const;
    void logLine(VerifyResult result, const LayoutFile& entry) const;

    LayoutTree& tree_;
    SourceFiles& files_;
    WrittenImage& image_;
    VerificationRun run_;
    std::int32_t filesChecked_ = 0;
    std::int32_t filesOk_ = 0;
};

} // namespace dw

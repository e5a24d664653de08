#pragma once
// The disc in the selected recorder as a burn's target, on the writer thread: the drive set up
// for writing (write parameters, speed, streaming, the DVD-R time stamp and reservation, power
// calibration), the first chunk also at sector 0 where the disc kind takes its file system from
// there (after the data when the disc already holds a session, together with the UDF anchor),
// each chunk written with its retries, the drive buffer read as the data flows, and the closing
// by disc kind. The cause of a failure is the device error, which stays frozen from the
// failure to the next operation.

#include "engine/burn/Chunk.h"
#include "engine/burn/ImageTarget.h"
#include "engine/device/SenseData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace dw {

class DriveDevice;

struct DiscWritePlan {
    std::uint8_t kind = 0;          // MediaCode taken at the set-up
    std::uint32_t start = 0;        // disc sector of the image's sector 0
    std::uint32_t imageSectors = 0; // a multiple of 32
    bool imageFileSource = false;   // an existing image file, written raw from sector 0
    // The device's options when the burn was set up.
    bool testWrite = false;
    bool burnProof = true;
    bool performOpc = false;
    bool finalize = false;
    std::uint16_t readSpeed = 0;
    std::uint16_t writeSpeed = 0;
};

class DiscTarget : public ImageTarget {
public:
    DiscTarget(DriveDevice& device, const DiscWritePlan& plan);

    bool begin() override;
    bool write(Chunk& chunk) override;
    void streamStopped() override;
    bool close() override;
    // The device error explains a failure; the engine sets none of its own.
    PendingEngineError failure() const override { return {}; }

private:
    bool isCd() const;
    void setStreaming();
    void stampAndReserveDvdMinusR();
    // Writes the first chunk at sector 0 before its place, retrying (and formatting an
    // unformatted DVD+RW) as long as the drive lets it; false when it failed for good.
    bool writeAtSectorZero(Chunk& chunk);
    // What one WRITE(10) met: its sense and BUSY status are this write's own.
    struct WriteOutcome {
        bool written = false;
        bool busy = false;
        SenseData sense;
        // The drive asks for the write again: BUSY, or becoming ready.
        bool askedAgain() const;
    };
    WriteOutcome writeOnce(std::uint32_t sector, std::span<std::uint8_t> data);
    bool writeWithRetries(Chunk& chunk);
    bool fail();
    bool growsInPlace() const;
    // Keeps the UDF anchor of a session written after an earlier one on a disc that grows in
    // place, retargeted to sector 256, where UDF readers look for it.
    void keepStartAnchor(const Chunk& chunk);
    bool moveAnchorToStart();

    DriveDevice& device_;
    DiscWritePlan plan_;
    std::uint32_t next_ = 0; // the disc sector of the next chunk
    std::uint8_t sessions_ = 0;
    std::uint64_t chunks_ = 0;
    bool failed_ = false;
    bool stopped_ = false;
    std::vector<std::uint8_t> startAnchor_; // empty unless kept
    std::unique_ptr<Chunk> startChunk_;     // the first chunk, kept for sector 0
};

} // namespace dw

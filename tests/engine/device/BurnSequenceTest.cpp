// The command sequence of a burn (set-up, writer, closing by disc kind), sent through the
// device object's commands to the emulated drive, which must take it as a recorder does and
// end with the disc in the state a recorder leaves it in.

#include "engine/device/MediaCode.h"
#include "tests/engine/device/DeviceRig.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using devtest::DeviceRig;
using emu::MediumKind;
using emu::MediumSource;
namespace media = dw::media;
using namespace std::chrono_literals;

// 32 sectors of 2048 bytes make each 64 KiB write.
constexpr std::uint32_t kChunkSectors = 32;

// Sends a burn straight through a DriveDevice and its DriveCommands in three stages: disc set-up
// and formatting, the writer, then a close chosen by the detected media code. Waits for a drive
// that is not ready go through the rig's clock, and the poll waits are summed in waited_. One
// script can run several burns on the same device.
class BurnScript {
public:
    BurnScript(dw::DriveDevice& device, base::Clock& clock)
        : d_(device), c_(device.commands()), clock_(clock) {}

    // start is the first sector the chunk loop writes; writesOk turns false on a failed write or
    // an unexpected sense, and closedOk on a failed close.
    struct Result {
        std::uint32_t start = 0;
        bool writesOk = true;
        bool closedOk = true;
    };

    // Writes `chunks` chunks of 64 KiB filled with `fill`.
    Result burn(int chunks, std::uint8_t fill, bool finalize) {
        Result r;
        d_.resetErrorState();
        // Every later branch depends on this media code, which is read once per burn.
        const std::uint8_t kind = d_.detectMediaType();
        d_.setWriteParameters(0, 1, 0, kind);
        c_.readDiscInformation(66);
        // Sequential DVD-RW gets one format list and, if that is refused, a second one;
        // restricted-overwrite DVD-RW gets a single list of its own.
        if (kind == media::kDvdMinusRwSequential) {
            if (!format({0x00, 0xA2, 0x00, 0x08, 0x00, 0x00, 0x03, 0xE8, 0x54, 0x00, 0x00, 0x10}))
                format({0x00, 0x82, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x54, 0x00, 0x00, 0x10});
        } else if (kind == media::kDvdMinusRwRestricted) {
            format({0x00, 0x82, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x4C, 0x00, 0x00, 0x10});
        }
        // Overwritable discs report their used space as the volume size, so the next image starts
        // there. Other discs start at the next writable address of the last track in the last
        // session, or failing that at track 1's start.
        if (kind == media::kDvdPlusRw || kind == media::kDvdRam) {
            r.start = d_.readVolumeSize();
        } else if (c_.readTrackInformation(c_.discInformation().lastTrackInLastSession)) {
            r.start = c_.trackInformation().nextWritable;
        } else if (c_.readTrackInformation(1)) {
            r.start = c_.trackInformation().trackStart;
        }

        // The writer.
        c_.synchronizeCache(false);
        c_.rezeroUnit();
        d_.setWriteParameters(0, 1, 0, kind);
        c_.readDiscInformation(66);
        c_.readBufferCapacity();
        // Only DVD+R gets a nonzero third argument, and only when it is not being finalized.
        d_.setWriteParameters(0, 1, kind == media::kDvdPlusR ? !finalize : 0, kind);
        c_.setCdSpeed(0, 0);
        // Sectors in the image: 3 chunks give 96.
        const std::uint32_t imageSize = static_cast<std::uint32_t>(chunks) * kChunkSectors;
        // The media codes from kDvdMinusR to kDvdPlusRDl, except DVD-RAM, get a streaming range
        // that covers the sectors about to be written.
        const bool dvd =
            kind >= media::kDvdMinusR && kind <= media::kDvdPlusRDl && kind != media::kDvdRam;
        if (dvd)
            c_.setStreaming({r.start, r.start + imageSize, 16, 1000, 16, 1000});
        // Read before writing, so that close numbers its tracks and sessions from the disc's
        // earlier state.
        const int sessions = d_.sessionsOnDisc();
        if (kind == media::kDvdMinusR) {
            // Six header bytes followed by the 14 characters of the string are sent as structure
            // 0x0F; the track is then reserved for exactly the image's sectors.
            std::vector<std::uint8_t> stamp{0, 20, 0, 0, 0, 0};
            for (char ch : std::string("20240102030405"))
                stamp.push_back(static_cast<std::uint8_t>(ch));
            c_.sendDvdStructure(0x0F, stamp);
            c_.reserveTrack(imageSize);
        }
        c_.sendOpcInformation();

        std::vector<std::uint8_t> chunk(kChunkSectors * 2048, fill);
        // An ISO 9660 primary volume descriptor at sector 16 of the image, which rewritable
        // discs take their used space from.
        std::vector<std::uint8_t> first = chunk;
        // Sector 16 lies 32768 bytes into the first chunk. Bytes 80 to 83 hold the volume space
        // size, low byte first, so a start of 0 with 96 sectors writes 96, 0, 0, 0.
        std::uint8_t* pvd = first.data() + 16 * 2048;
        pvd[0] = 1;
        std::copy_n("CD001", 5, pvd + 1);
        for (int i = 0; i < 4; ++i)
            pvd[80 + i] = static_cast<std::uint8_t>((r.start + imageSize) >> (8 * i));
        // Rewritable kinds get the first chunk at sector 0 before the main writes. The write runs
        // at most six times, stopping on success or once attempts has reached 5. A DVD+RW that
        // refuses with sense 30/05 is formatted and retried, sense 04 is retried as it is, and any
        // other sense clears writesOk.
        if (kind == media::kDvdPlusRw || kind == media::kDvdMinusRwRestricted ||
            kind == media::kDvdMinusRwSequential || kind == media::kDvdRam) {
            c_.synchronizeCache(false);
            int attempts = 0;
            while (!c_.write10(0, kChunkSectors, first) && attempts++ < 5) {
                const dw::SenseData s = d_.lastSense();
                if (s.asc() == 0x30 && s.ascq() == 0x05 && kind == media::kDvdPlusRw)
                    format(
                        {0x00, 0x82, 0x00, 0x08, 0x00, 0x23, 0x05, 0x40, 0x98, 0x00, 0x00, 0x00});
                else if (s.asc() != 0x04)
                    r.writesOk = false;
            }
            c_.synchronizeCache(false);
        }
        std::uint32_t s = r.start;
        // write10 stands left of the &&, so every chunk is written even after a failure while an
        // earlier false stays false. Chunk 0 carries the volume descriptor.
        for (int i = 0; i < chunks; ++i, s += kChunkSectors)
            r.writesOk = c_.write10(s, kChunkSectors, i == 0 ? first : chunk) && r.writesOk;

        r.closedOk = close(kind, static_cast<std::uint8_t>(sessions), finalize);
        // DVD-RAM skips the wait for disc information after closing.
        if (kind != media::kDvdRam)
            poll([&] { return c_.readDiscInformation(42); });
        c_.allowRemoval();
        c_.loadMedium(false);
        c_.rezeroUnit();
        c_.testUnitReady();
        return r;
    }

    std::chrono::steady_clock::duration waited() const { return waited_; }

private:
    // Repeats command until it succeeds. A failure with ASC 0x04 (not ready) sleeps 5 s on the
    // clock and adds that to waited_; any other failure returns false. It loops for as long as the
    // drive keeps answering not ready.
    template <typename F>
    bool poll(F command) {
        while (true) {
            if (command())
                return true;
            if (d_.lastSense().asc() != 0x04)
                return false;
            clock_.sleepFor(5s);
            waited_ += 5s;
        }
    }

    // A refused FORMAT UNIT returns false at once, which lets the sequential DVD-RW path fall back
    // to its second list. After a success it sleeps 5 s, which is not counted in waited_, then
    // polls until the disc information reads.
    bool format(std::vector<std::uint8_t> list) {
        if (!c_.formatUnit(0x11, list))
            return false;
        clock_.sleepFor(5s);
        poll([&] { return c_.readDiscInformation(42); });
        return true;
    }

    bool close(std::uint8_t kind, std::uint8_t s, bool finalize) {
        // The cache sync's argument is true only for CD-R, CD-RW and DVD-RAM.
        c_.synchronizeCache(kind == media::kCdR || kind == media::kCdRw || kind == media::kDvdRam);
        switch (kind) {
        // Three closes are numbered from the sessions counted before the burn: on a blank disc, 1
        // and 2 with function 1 and 3 with function 2.
        case media::kDvdMinusR:
            return c_.closeTrackSession(false, 1, 0, 0, s + 1) &&
                   c_.closeTrackSession(false, 1, 0, 0, s + 2) &&
                   c_.closeTrackSession(false, 2, 0, 0, s + 3);
        // Closes track s+1, then sends function 6 when finalizing or function 2 otherwise, whose
        // last argument is 0xFF for DVD+R and 0 for DVD+R DL.
        case media::kDvdPlusR:
        case media::kDvdPlusRDl:
            return c_.closeTrackSession(false, 1, 0, 0, s + 1) &&
                   (finalize ? c_.closeTrackSession(false, 6, 0, 0, 0)
                             : c_.closeTrackSession(false, 2, 0, 0,
                                                    kind == media::kDvdPlusR ? 0xFF : 0));
        case media::kDvdPlusRw:
            return c_.closeTrackSession(false, 3, 0, 0, 0xFF);
        case media::kDvdMinusRwRestricted:
        case media::kDvdMinusRwSequential: {
            // ok comes from the two closes alone; the wait after them does not change the result.
            const bool ok =
                c_.closeTrackSession(false, 1, 0, 0, 1) && c_.closeTrackSession(true, 2, 0, 0, 0);
            clock_.sleepFor(5s);
            poll([&] { return c_.readDiscInformation(42); });
            return ok;
        }
        // Waits until the drive is ready, rewrites the write parameters with the finalize choice,
        // then tries one close form and falls back to the other.
        case media::kCdR:
        case media::kCdRw:
            poll([&] { return c_.readDiscInformation(42); });
            poll([&] { return c_.testUnitReady(); });
            d_.setWriteParameters(0, 1, !finalize, kind);
            return c_.closeTrackOrSession(false, true) || c_.closeTrackOrSession(true, true);
        default: { // DVD-RAM and the rest
            // The track close is tried first and its result kept. Both session forms come before
            // track in the expression, so the session close is sent even when the track close
            // failed, and both must succeed.
            const bool track =
                c_.closeTrackOrSession(true, false) || c_.closeTrackOrSession(true, true);
            d_.setWriteParameters(0, 1, !finalize, kind);
            return (c_.closeTrackOrSession(false, true) || c_.closeTrackOrSession(false, false)) &&
                   track;
        }
        }
    }

    dw::DriveDevice& d_;
    dw::DriveCommands& c_;
    base::Clock& clock_;
    std::chrono::steady_clock::duration waited_{};
};

// One disc kind's expectations after a first burn of 3 chunks; appends decides whether a second
// burn follows.
struct BurnCase {
    const char* name;
    MediumSource disc;
    bool finalize;
    int discAfter;     // do_DiscIs after the burn
    int sessionsAfter; // after the first burn
    int writableAfter;
    bool appends; // a second burn adds a session
    bool waits;   // the drive keeps the engine waiting (on virtual time)
};

TEST(BurnSequence, EveryKindTakesTheBurnAndEndsAsARecorderLeavesIt) {
    const BurnCase cases[] = {
        {"CD-R", MediumSource::blank(MediumKind::CdR), false, media::kCdR, 1, 1, true, true},
        {"CD-R finalized", MediumSource::blank(MediumKind::CdR), true, media::kCdR, 1, 0, false,
         true},
        {"CD-RW", MediumSource::blank(MediumKind::CdRw), false, media::kCdRw, 1, 1, true, true},
        {"DVD-R", MediumSource::blank(MediumKind::DvdR), false, media::kDvdMinusR, 1, 1, true,
         false},
        {"DVD+R", MediumSource::blank(MediumKind::DvdPlusR), false, media::kDvdPlusR, 1, 1, true,
         false},
        {"DVD+R finalized", MediumSource::blank(MediumKind::DvdPlusR), true, media::kDvdPlusR, 1, 0,
         false, false},
        {"DVD+R DL", MediumSource::blank(MediumKind::DvdPlusRDl), false, media::kDvdPlusRDl, 1, 1,
         true, false},
        {"DVD-RW", MediumSource::blank(MediumKind::DvdRw), false, media::kDvdMinusRwRestricted, 1,
         1, false, true},
        {"DVD+RW", MediumSource::blank(MediumKind::DvdPlusRw, true), false, media::kDvdPlusRw, 1, 1,
         false, false},
        {"unformatted DVD+RW", MediumSource::blank(MediumKind::DvdPlusRw, false), false,
         media::kDvdPlusRw, 1, 1, false, true},
        {"DVD-RAM", MediumSource::blank(MediumKind::DvdRam), false, media::kDvdRam, 1, 1, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new rig, drive and clock, so elapsed time and disc state start fresh.
        DeviceRig rig;
        emu::EmulatedDrive& drive = rig.addDrive('E', "dvd-rw-dl");
        drive.insert(c.disc);
        auto device = rig.makeDevice();
        ASSERT_EQ(device->selectDevice(0), 1);
        BurnScript script(*device, rig.clock());

        // Three chunks of 0x3C fill the 96 sectors from start to start+95.
        const auto first = script.burn(3, 0x3C, c.finalize);
        EXPECT_TRUE(first.writesOk);
        EXPECT_TRUE(first.closedOk);
        EXPECT_EQ(device->discIs(), c.discAfter);
        EXPECT_EQ(device->sessionsOnDisc(), c.sessionsAfter);
        EXPECT_EQ(device->writable(), c.writableAfter);
        EXPECT_GT(device->getTotalBlocksOnDisc(), device->getFreeBlocksOnDisc());
        std::vector<std::uint8_t> sector(2048);
        // Sector 95 is the last one written and lies in the plain third chunk, away from the
        // volume descriptor at sector 16.
        ASSERT_EQ(device->commands().read10(first.start + 95, 1, sector), 1);
        EXPECT_EQ(sector, std::vector<std::uint8_t>(2048, 0x3C));
        // Cases marked waits must advance the rig's clock; the others must leave it at zero.
        EXPECT_EQ(rig.clock().elapsed() > 0s, c.waits);

        if (!c.appends)
            continue;
        // One chunk of 0x4D goes to the disc left open. Its start must lie past the first burn's
        // 96 sectors, and the first session's data must still be there.
        const auto second = script.burn(1, 0x4D, false);
        EXPECT_TRUE(second.writesOk);
        EXPECT_GT(second.start, first.start + 96);
        EXPECT_EQ(device->sessionsOnDisc(), 2);
        ASSERT_EQ(device->commands().read10(second.start, 1, sector), 1);
        EXPECT_EQ(sector[0], 0x4D);
        ASSERT_EQ(device->commands().read10(first.start, 1, sector), 1);
        EXPECT_EQ(sector[0], 0x3C);
    }
}

} // namespace

#pragma once
// The recorded state of one emulated disc: its kind, capacity, format, sessions and tracks,
// and the rules by which a recorder may write, reserve, close, blank and format it. It is
// stored as the text file described in MediumFormat.h, beside the disc's sparse image.
//
// Sequential discs (CD-R, CD-RW, DVD-R, sequential DVD-RW, DVD+R, DVD+R DL) hold one list of
// tracks; each track belongs to a session, and the sessions up to `closedSessions` are closed.
// Beyond the last track lies the invisible track (MMC), where new data or a reservation
// starts. Random-access discs (DVD-RAM, formatted DVD+RW, restricted-overwrite DVD-RW) hold
// no track list: their content is the image, written anywhere below the capacity.

#include "emulator/MediumKind.h"
#include "emulator/SenseCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

struct Track {
    std::uint32_t number = 0;
    std::uint32_t session = 0;
    std::uint32_t start = 0;
    std::uint32_t reserved = 0; // sectors set aside by RESERVE TRACK; 0 when not reserved
    std::uint32_t recorded = 0; // sectors written from the start
    bool closed = false;

    std::uint32_t size() const { return reserved != 0 ? reserved : recorded; }
    std::uint32_t end() const { return start + size(); }

    friend bool operator==(const Track&, const Track&) = default;
};

// MMC disc status and state of the last session (READ DISC INFORMATION byte 2).
enum class DiscStatus : std::uint8_t { Empty = 0, Incomplete = 1, Complete = 2, RandomAccess = 3 };
enum class SessionState : std::uint8_t { Empty = 0, Incomplete = 1, Complete = 3 };

// What READ TRACK INFORMATION reports about one track.
struct TrackReport {
    std::uint32_t number = 0;
    std::uint32_t session = 0;
    std::uint32_t start = 0;
    std::uint32_t size = 0;
    std::uint32_t nextWritable = 0;
    bool nextWritableValid = false;
    std::uint32_t freeBlocks = 0;
    std::uint32_t lastRecorded = 0;
    bool lastRecordedValid = false;
    bool blank = false;
    bool reservedTrack = false;
    bool fixedPacket = false;
    std::uint32_t packetSize = 0;
    bool complete = false;
};

struct SessionExtent {
    std::uint32_t number = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0; // one past the last recorded sector
    bool closed = false;
};

class MediumState {
public:
    MediumKind kind = MediumKind::CdR;
    std::uint32_t capacity = 0;
    bool formatted = false; // DVD+RW: formatted; DVD-RW: restricted overwrite
    std::uint32_t closedSessions = 0;
    bool finalized = false; // no further session can be added
    std::vector<Track> tracks;

    // A new, empty disc. `formatted` is taken only by DVD+RW and DVD-RW (a DVD-RAM is always
    // formatted); a capacity of 0 takes the kind's default.
    static MediumState blank(MediumKind kind, bool formatted = false, std::uint32_t capacity = 0);

    // A disc whose `sectors` from sector 0 hold one closed session that cannot be appended to
    // (a pressed disc, a finalized recordable disc, or a formatted rewritable disc with data).
    static MediumState closedDisc(MediumKind kind, std::uint32_t sectors);

    bool isRandomAccess() const;
    bool needsFormat() const; // an unformatted DVD+RW
    bool isSequential() const;
    std::uint16_t profile() const { return profileOf(kind, formatted); }

    DiscStatus discStatus() const;
    SessionState lastSessionState() const;
    std::uint32_t sessionCount() const; // the incomplete or empty last session counted
    std::uint32_t firstTrackInLastSession() const;
    std::uint32_t lastTrackInLastSession() const;
    std::vector<SessionExtent> sessions() const; // sessions that hold data

    // The track `number` (FFh: the invisible or incomplete track), given the end of the
    // content of a random-access disc in sectors. Empty when there is no such track.
    std::optional<TrackReport> trackReport(std::uint32_t number, std::uint32_t contentEnd) const;

    // True when every sector of [lba, lba + count) can be read back.
    bool isReadable(std::uint32_t lba, std::uint32_t count) const;

    // Recording. Each check returns the sense a drive reports, sense::kNone when allowed.
    SenseCode checkWrite(std::uint32_t lba, std::uint32_t count) const;
    void recordWrite(std::uint32_t lba, std::uint32_t count); // after checkWrite allowed it
    SenseCode reserveTrack(std::uint32_t sectors);
    SenseCode closeTrack(std::uint32_t number);
    SenseCode closeSession(bool keepAppendable);
    SenseCode finalizeDisc();

    // Appends a closed session of `sectors` at the invisible track (test fixtures, images).
    void addClosedSession(std::uint32_t sectors);

    // Back to an empty disc (BLANK of a CD-RW or DVD-RW, which leaves a DVD-RW sequential).
    void blankDisc();

    std::string serialize() const;
    static std::optional<MediumState> parse(std::string_view text, std::string* error = nullptr);

    friend bool operator==(const MediumState&, const MediumState&) = default;

private:
    struct OpenTrack {
        std::uint32_t number;
        std::uint32_t session;
        std::uint32_t start;
        std::uint32_t recorded;
        const Track* existing; // null for the not yet written invisible track
    };
    std::optional<OpenTrack> invisibleTrack() const;
    std::uint32_t nextTrackStart() const;
    Track* trackByNumber(std::uint32_t number);
};

} // namespace emu

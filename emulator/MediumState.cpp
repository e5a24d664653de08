/*
 * Models the recording state of one emulated disc and answers a drive's questions about it. For
 * sequential discs everything is derived from the track list and closedSessions. invisibleTrack
 * finds where the next write or reservation goes, and discStatus, lastSessionState and
 * sessionCount build on one another. Random-access and unformatted discs skip the list and report
 * one track sized by the capacity. checkWrite is called before recordWrite updates the tracks, and
 * serialize and parse carry the state through a line-based text form.
 */
#include "MediumState.h"

#include "emulator/TextFields.h"

#include <algorithm>
#include <sstream>

namespace emu {

namespace {

constexpr std::string_view kHeader = "discwright-emulated-medium 1";
constexpr std::uint32_t kPacketSize = 16;

// Rounds up to a multiple of unit, e.g. roundUp(33, 16) = 48; unit must not be 0.
std::uint32_t roundUp(std::uint32_t value, std::uint32_t unit) {
    return (value + unit - 1) / unit * unit;
}

} // namespace

// Only DVD+RW and DVD-RW honour `formatted`. A DVD-RAM is formatted whatever is passed, and every
// other kind is not.
MediumState MediumState::blank(MediumKind kind, bool formatted, std::uint32_t capacity) {
    MediumState medium;
    medium.kind = kind;
    medium.capacity = capacity != 0 ? capacity : defaultCapacity(kind);
    medium.formatted = kind == MediumKind::DvdRam ||
                       (formatted && (kind == MediumKind::DvdPlusRw || kind == MediumKind::DvdRw));
    return medium;
}

// A pressed disc takes exactly `sectors` as its capacity; other kinds keep their default unless
// the content is larger. Random-access kinds come out of blank() formatted, so they get only the
// capacity. Sequential and pressed kinds get one closed session holding track 1 at sector 0 and
// are finalized.
MediumState MediumState::closedDisc(MediumKind kind, std::uint32_t sectors) {
    MediumState medium = blank(kind, true);
    if (isPressed(kind))
        medium.capacity = sectors;
    medium.capacity = std::max(medium.capacity, sectors);
    if (medium.isSequential() || isPressed(kind)) {
        medium.addClosedSession(sectors);
        medium.finalized = true;
    }
    return medium;
}

bool MediumState::isRandomAccess() const {
    return kind == MediumKind::DvdRam || (kind == MediumKind::DvdPlusRw && formatted) ||
           (kind == MediumKind::DvdRw && formatted);
}

bool MediumState::needsFormat() const {
    return kind == MediumKind::DvdPlusRw && !formatted;
}

// A DVD-RW is sequential only while unformatted; DVD-RAM, DVD+RW and pressed discs never are.
bool MediumState::isSequential() const {
    switch (kind) {
    case MediumKind::CdR:
    case MediumKind::CdRw:
    case MediumKind::DvdR:
    case MediumKind::DvdPlusR:
    case MediumKind::DvdPlusRDl:
        return true;
    case MediumKind::DvdRw:
        return !formatted;
    default:
        return false;
    }
}

// After a closed session the next track starts past the session gap. For a CD with one closed
// session whose track 1 covers 1000 sectors from 0, that is 1000 + 6750 + 4500 + 150 = 12400.
// Inside the open session, tracks follow without a gap.
std::uint32_t MediumState::nextTrackStart() const {
    if (tracks.empty())
        return 0;
    const Track& last = tracks.back();
    if (last.session <= closedSessions)
        return last.end() + sessionGap(kind, closedSessions);
    return last.end();
}

// While the last track is open and unreserved it stands in for the invisible track, so new data
// appends to it. Otherwise a not yet existing track is described with the next number, in the open
// session, at nextTrackStart. Empty on finalized or non-sequential discs.
std::optional<MediumState::OpenTrack> MediumState::invisibleTrack() const {
    if (!isSequential() || finalized)
        return std::nullopt;
    if (!tracks.empty() && !tracks.back().closed && tracks.back().reserved == 0) {
        const Track& t = tracks.back();
        return OpenTrack{t.number, t.session, t.start, t.recorded, &t};
    }
    const std::uint32_t number = tracks.empty() ? 1 : tracks.back().number + 1;
    return OpenTrack{number, closedSessions + 1, nextTrackStart(), 0, nullptr};
}

// Order matters: a random-access disc reports RandomAccess even when empty, and an unformatted
// DVD+RW reports Empty before finalized is looked at.
DiscStatus MediumState::discStatus() const {
    if (isRandomAccess())
        return DiscStatus::RandomAccess;
    if (needsFormat())
        return DiscStatus::Empty;
    if (finalized)
        return DiscStatus::Complete;
    if (tracks.empty() && closedSessions == 0)
        return DiscStatus::Empty;
    return DiscStatus::Incomplete;
}

SessionState MediumState::lastSessionState() const {
    switch (discStatus()) {
    case DiscStatus::RandomAccess:
    case DiscStatus::Complete:
        return SessionState::Complete;
    case DiscStatus::Empty:
        return SessionState::Empty;
    case DiscStatus::Incomplete:
        break;
    }
    // Any track in the open session counts, including a reserved one with nothing recorded.
    const bool openSessionUsed = std::any_of(
        tracks.begin(), tracks.end(), [&](const Track& t) { return t.session > closedSessions; });
    return openSessionUsed ? SessionState::Incomplete : SessionState::Empty;
}

// An incomplete disc counts its open session too, e.g. two closed sessions give 3.
std::uint32_t MediumState::sessionCount() const {
    switch (discStatus()) {
    case DiscStatus::RandomAccess:
    case DiscStatus::Empty:
        return 1;
    case DiscStatus::Complete:
        return std::max<std::uint32_t>(closedSessions, 1);
    case DiscStatus::Incomplete:
        break;
    }
    return closedSessions + 1;
}

// Looks for the first track of session sessionCount(). When that session has no track yet, the
// invisible track's number is returned instead.
std::uint32_t MediumState::firstTrackInLastSession() const {
    const std::uint32_t session = sessionCount();
    for (const Track& t : tracks)
        if (t.session == session)
            return t.number;
    if (const auto open = invisibleTrack())
        return open->number;
    return 1;
}

std::uint32_t MediumState::lastTrackInLastSession() const {
    if (const auto open = invisibleTrack())
        return open->number;
    return tracks.empty() ? 1 : tracks.back().number;
}

// Groups neighbouring tracks by session and skips tracks with nothing recorded or reserved. Each
// extent ends after the recorded part of its last track, so reserved space beyond the data is not
// counted.
std::vector<SessionExtent> MediumState::sessions() const {
    std::vector<SessionExtent> out;
    for (const Track& t : tracks) {
        if (t.recorded == 0 && t.reserved == 0)
            continue;
        if (out.empty() || out.back().number != t.session)
            out.push_back({t.session, t.start, t.start, t.session <= closedSessions});
        out.back().end = t.start + t.recorded;
    }
    return out;
}

std::optional<TrackReport> MediumState::trackReport(std::uint32_t number,
                                                    std::uint32_t contentEnd) const {
    TrackReport r;
    // Random-access and unformatted discs report a single track 1, asked for as 1 or FFh.
    if (isRandomAccess() || needsFormat()) {
        if (number != 1 && number != 0xFF)
            return std::nullopt;
        r.number = 1;
        r.session = 1;
        r.start = 0;
        r.complete = true;
        // With capacity 1000 and content ending at sector 33, the track is roundUp(33, 16) = 48
        // sectors long. The next writable sector is then 48, leaving 952 blocks free.
        if (kind == MediumKind::DvdRw) { // restricted overwrite: the track grows in packets
            r.size = std::min(capacity, roundUp(contentEnd, kPacketSize));
            r.nextWritable = r.size;
            r.nextWritableValid = true;
            r.freeBlocks = capacity - r.size;
            r.fixedPacket = true;
            r.packetSize = kPacketSize;
        } else {
            r.size = capacity;
            r.freeBlocks = capacity - std::min(capacity, contentEnd);
        }
        r.blank = contentEnd == 0;
        if (contentEnd != 0) {
            r.lastRecorded = contentEnd - 1;
            r.lastRecordedValid = true;
        }
        return r;
    }

    // FFh, or the invisible track's own number, reports the invisible track, sized from its start
    // to the capacity.
    const auto open = invisibleTrack();
    if (open && (number == 0xFF || number == open->number)) {
        r.number = open->number;
        r.session = open->session;
        r.start = open->start;
        r.size = capacity > open->start ? capacity - open->start : 0;
        r.nextWritable = open->start + open->recorded;
        r.nextWritableValid = true;
        r.freeBlocks = capacity > r.nextWritable ? capacity - r.nextWritable : 0;
        r.blank = open->recorded == 0;
        if (open->recorded != 0) {
            r.lastRecorded = r.nextWritable - 1;
            r.lastRecordedValid = true;
        }
        return r;
    }
    // Any other number must be a listed track. Only an unclosed track gets a next writable address
    // and free blocks.
    const auto it = std::find_if(tracks.begin(), tracks.end(),
                                 [&](const Track& t) { return t.number == number; });
    if (it == tracks.end())
        return std::nullopt;
    r.number = it->number;
    r.session = it->session;
    r.start = it->start;
    r.size = it->size();
    r.reservedTrack = it->reserved != 0;
    r.complete = it->closed;
    r.blank = it->recorded == 0;
    if (!it->closed) {
        r.nextWritable = it->start + it->recorded;
        r.nextWritableValid = true;
        r.freeBlocks = it->size() - it->recorded;
    }
    if (it->recorded != 0) {
        r.lastRecorded = it->start + it->recorded - 1;
        r.lastRecordedValid = true;
    }
    return r;
}

// A random-access disc reads anywhere below the capacity. Otherwise the range is walked through
// recorded sectors track by track, so it cannot cross a session gap or unrecorded reserved space.
// With tracks recorded over [0, 100) and [12400, 12500), lba 90 count 20 reaches 100, which no
// track covers, so it fails. A count of 0 is always readable.
bool MediumState::isReadable(std::uint32_t lba, std::uint32_t count) const {
    const std::uint64_t end = std::uint64_t{lba} + count;
    if (isRandomAccess())
        return end <= capacity;
    std::uint64_t at = lba;
    while (at < end) {
        const auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) {
            return at >= t.start && at < std::uint64_t{t.start} + t.recorded;
        });
        if (it == tracks.end())
            return false;
        at = std::uint64_t{it->start} + it->recorded;
    }
    return true;
}

SenseCode MediumState::checkWrite(std::uint32_t lba, std::uint32_t count) const {
    const std::uint64_t end = std::uint64_t{lba} + count;
    if (needsFormat())
        return sense::kCannotWriteIncompatible;
    if (isRandomAccess())
        return end <= capacity ? sense::kNone : sense::kLbaOutOfRange;
    if (!isSequential() || finalized)
        return sense::kInvalidWriteAddress;
    // An unclosed reserved track that is not yet full accepts only a write at its next writable
    // sector that stays within the reservation.
    for (const Track& t : tracks) {
        if (t.closed || t.reserved == 0 || t.recorded == t.reserved)
            continue; // a full reserved track: its end is where the invisible track begins
        if (lba == t.start + t.recorded)
            return end <= t.end() ? sense::kNone : sense::kInvalidWriteAddress;
    }
    // Otherwise the write must start exactly at the invisible track's next writable sector and end
    // within the capacity. Anything else, rewrites included, is an invalid address.
    const auto open = invisibleTrack();
    if (open && lba == open->start + open->recorded && end <= capacity)
        return sense::kNone;
    return sense::kInvalidWriteAddress;
}

// Random-access writes leave the track list alone. The first unclosed, not full track whose next
// writable sector is lba grows by count; this also covers an open, unreserved last track. A write
// at a not yet existing invisible track creates it with count sectors recorded.
void MediumState::recordWrite(std::uint32_t lba, std::uint32_t count) {
    if (!isSequential())
        return;
    for (Track& t : tracks) {
        const bool full = t.reserved != 0 && t.recorded == t.reserved;
        if (!t.closed && !full && lba == t.start + t.recorded) {
            t.recorded += count;
            return;
        }
    }
    const auto open = invisibleTrack();
    if (open && !open->existing)
        tracks.push_back({open->number, open->session, open->start, 0, count, false});
}

// Only the invisible track can be reserved, and only before it holds data. The reservation must
// fit between its start and the capacity.
SenseCode MediumState::reserveTrack(std::uint32_t sectors) {
    if (!isSequential() || finalized)
        return sense::kInvalidFieldInCdb;
    const auto open = invisibleTrack();
    if (!open)
        return sense::kInvalidFieldInCdb;
    if (open->existing)
        return sense::kCommandSequenceError;
    if (sectors == 0 || std::uint64_t{open->start} + sectors > capacity)
        return sense::kInvalidFieldInCdb;
    tracks.push_back({open->number, open->session, open->start, sectors, 0, false});
    return sense::kNone;
}

Track* MediumState::trackByNumber(std::uint32_t number) {
    for (Track& t : tracks)
        if (t.number == number)
            return &t;
    return nullptr;
}

// FFh names the invisible track. Closing a listed track only marks it closed, which moves the
// invisible track on to the next number; the session stays open.
SenseCode MediumState::closeTrack(std::uint32_t number) {
    if (!isSequential())
        return isRandomAccess() ? sense::kNone : sense::kInvalidFieldInCdb;
    const auto open = invisibleTrack();
    if (number == 0xFF && open)
        number = open->number;
    if (Track* t = trackByNumber(number)) {
        t->closed = true;
        return sense::kNone;
    }
    // Closing the empty invisible track changes nothing.
    return open && number == open->number ? sense::kNone : sense::kInvalidFieldInCdb;
}

// Closes every track of the open session and advances closedSessions; an open session without
// tracks is a sequence error. With keepAppendable false, the disc is finalized as well.
SenseCode MediumState::closeSession(bool keepAppendable) {
    if (!isSequential())
        return isRandomAccess() ? sense::kNone : sense::kInvalidFieldInCdb;
    if (finalized)
        return sense::kCommandSequenceError;
    const std::uint32_t openSession = closedSessions + 1;
    bool any = false;
    for (Track& t : tracks) {
        if (t.session == openSession) {
            t.closed = true;
            any = true;
        }
    }
    if (!any)
        return sense::kCommandSequenceError;
    closedSessions = openSession;
    finalized = !keepAppendable;
    return sense::kNone;
}

SenseCode MediumState::finalizeDisc() {
    if (!isSequential())
        return sense::kInvalidFieldInCdb;
    if (finalized)
        return sense::kCommandSequenceError;
    // With data in the open session, finalizing closes that session. With none, the disc is only
    // marked finalized, which requires at least one closed session.
    const bool openSessionUsed = lastSessionState() == SessionState::Incomplete;
    if (openSessionUsed)
        return closeSession(false);
    if (closedSessions == 0)
        return sense::kCommandSequenceError;
    finalized = true;
    return sense::kNone;
}

// Records a closed track with `sectors` recorded in a new session and closes that session, without
// finalizing the disc.
void MediumState::addClosedSession(std::uint32_t sectors) {
    const auto open = invisibleTrack();
    const std::uint32_t number = tracks.empty() ? 1 : tracks.back().number + 1;
    const std::uint32_t start = open ? open->start : nextTrackStart();
    tracks.push_back({number, closedSessions + 1, start, 0, sectors, true});
    ++closedSessions;
}

// Kind and capacity stay. Every kind but DVD-RAM comes out unformatted, which returns a DVD-RW to
// sequential recording.
void MediumState::blankDisc() {
    tracks.clear();
    closedSessions = 0;
    finalized = false;
    formatted = kind == MediumKind::DvdRam;
}

// Track fields go out as number, session, start, reserved, recorded, closed, the order parseLine
// reads back into Track.
std::string MediumState::serialize() const {
    std::ostringstream out;
    out << kHeader << '\n'
        << "kind " << kindName(kind) << '\n'
        << "capacity " << capacity << '\n'
        << "formatted " << (formatted ? 1 : 0) << '\n'
        << "closed-sessions " << closedSessions << '\n'
        << "finalized " << (finalized ? 1 : 0) << '\n';
    for (const Track& t : tracks)
        out << "track " << t.number << ' ' << t.session << ' ' << t.start << ' ' << t.reserved
            << ' ' << t.recorded << ' ' << (t.closed ? 1 : 0) << '\n';
    return out.str();
}

namespace {

// Stores the message when the caller asked for one and returns false, so a failing branch can
// return fail(...) directly.
bool fail(std::string* error, std::string message) {
    if (error)
        *error = std::move(message);
    return false;
}

// Handles one non-empty line already split into words. A later line for the same scalar key
// overrides an earlier one. Track lines append and must come in strictly increasing number.
bool parseLine(const std::vector<std::string_view>& w, MediumState& m, std::string* error) {
    const std::string_view key = w[0];
    std::uint32_t v = 0;
    if (key == "kind" && w.size() == 2) {
        const auto kind = kindFromName(w[1]);
        if (!kind)
            return fail(error, "unknown medium kind " + std::string(w[1]));
        m.kind = *kind;
        return true;
    }
    if (key == "track" && w.size() == 7) {
        std::uint32_t f[6];
        for (int i = 0; i < 6; ++i)
            if (!parseUnsigned(w[i + 1], f[i]) || (i == 5 && f[i] > 1))
                return fail(error, "malformed track line");
        if (!m.tracks.empty() && f[0] <= m.tracks.back().number)
            return fail(error, "track numbers out of order");
        m.tracks.push_back({f[0], f[1], f[2], f[3], f[4], f[5] == 1});
        return true;
    }
    // Every remaining key takes exactly one unsigned number. A formatted or finalized value other
    // than 0 or 1 falls through to the unknown-line error.
    if (w.size() != 2 || !parseUnsigned(w[1], v))
        return fail(error, "malformed line: " + std::string(key));
    if (key == "capacity")
        m.capacity = v;
    else if (key == "formatted" && v <= 1)
        m.formatted = v == 1;
    else if (key == "closed-sessions")
        m.closedSessions = v;
    else if (key == "finalized" && v <= 1)
        m.finalized = v == 1;
    else
        return fail(error, "unknown line: " + std::string(key));
    return true;
}

} // namespace

// The first line must be the header exactly, and blank lines are skipped. After the first error
// the remaining lines are ignored, so that error's message is the one kept.
std::optional<MediumState> MediumState::parse(std::string_view text, std::string* error) {
    MediumState m;
    bool first = true;
    bool sawKind = false;
    bool ok = true;
    forEachLine(text, [&](std::string_view line) {
        if (!ok)
            return;
        if (first) {
            first = false;
            ok = line == kHeader || fail(error, "not an emulated medium state (version 1)");
            return;
        }
        const auto w = splitWords(line);
        if (w.empty())
            return;
        ok = parseLine(w, m, error);
        sawKind = sawKind || w[0] == "kind";
    });
    if (!ok)
        return std::nullopt;
    // If `first` is still true, the text had no line at all.
    if (first || !sawKind) {
        fail(error, "medium state without a kind");
        return std::nullopt;
    }
    // These checks run after all lines are read because the capacity and closedSessions may come
    // after the tracks. Each track must fit within the capacity, hold no more recorded sectors
    // than its size, and lie in a session from 1 to closedSessions + 1.
    for (const Track& t : m.tracks) {
        if (std::uint64_t{t.start} + t.size() > m.capacity || t.recorded > t.size() ||
            t.session == 0 || t.session > m.closedSessions + 1) {
            fail(error, "track " + std::to_string(t.number) + " lies outside the disc");
            return std::nullopt;
        }
    }
    return m;
}

} // namespace emu

/*
 * Unit tests of emu::MediumState on its own: its versioned text form, the write rules for each
 * disc kind through checkWrite and recordWrite, track and session closing, which sectors read,
 * blanking and discs made from images. A refusal comes back as a code from emu::sense, with kNone
 * for success, the same codes the drive tests see in their answers.
 */
#include "emulator/MediumState.h"

#include <gtest/gtest.h>

namespace {

using emu::DiscStatus;
using emu::MediumKind;
using emu::MediumState;
using emu::SessionState;
namespace sense = emu::sense;

TEST(MediumState, TextFormRoundTrips) {
    // A closed session, a reserved track and a partial write inside it, so the text form must
    // carry all of them.
    MediumState m = MediumState::blank(MediumKind::DvdPlusR);
    m.addClosedSession(1000);
    ASSERT_EQ(m.reserveTrack(500), sense::kNone);
    m.recordWrite(m.tracks.back().start, 200);
    const auto parsed = MediumState::parse(m.serialize());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, m);
}

TEST(MediumState, DamagedTextIsRefused) {
    const std::string header = "discwright-emulated-medium 1\n";
    // After a valid header each body breaks one rule; the comments name some, and the others have
    // an unknown kind, an unknown key, no kind or a negative capacity.
    const char* bodies[] = {
        "kind cd-r\ncapacity 1000\ntrack 1 1 0 0 2000 1\nclosed-sessions 1\n", // past the end
        "kind cd-r\ncapacity 1000\ntrack 1 3 0 0 10 1\n",                      // session too high
        "kind cd-r\ncapacity 1000\nclosed-sessions 2\ntrack 2 1 0 0 10 1\ntrack 1 2 20 0 1 1\n",
        "kind floppy\ncapacity 1000\n",
        "kind cd-r\ncolour blue\n",
        "capacity 1000\n", // no kind
        "kind cd-r\ncapacity -5\n",
    };
    for (const char* body : bodies) {
        std::string error;
        EXPECT_FALSE(MediumState::parse(header + body, &error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
    // An unknown format version is refused whatever follows it.
    EXPECT_FALSE(MediumState::parse("discwright-emulated-medium 2\nkind cd-r\n"));
}

TEST(MediumState, CdRecordsTrackAtOnceAndAppendsSessions) {
    MediumState cd = MediumState::blank(MediumKind::CdR);
    EXPECT_EQ(cd.discStatus(), DiscStatus::Empty);
    // A blank disc already counts its one open, empty session and track 1.
    EXPECT_EQ(cd.sessionCount(), 1u);
    EXPECT_EQ(cd.lastTrackInLastSession(), 1u);

    EXPECT_EQ(cd.checkWrite(0, 32), sense::kNone);
    // Sequential recording: only a write at the next writable address, 0 here, is accepted.
    EXPECT_EQ(cd.checkWrite(16, 32), sense::kInvalidWriteAddress); // not the next writable address
    cd.recordWrite(0, 32);
    EXPECT_EQ(cd.lastSessionState(), SessionState::Incomplete);
    EXPECT_EQ(cd.checkWrite(32, 32), sense::kNone);
    cd.recordWrite(32, 32);

    // closeSession(true) leaves the disc appendable and opens an empty second session.
    ASSERT_EQ(cd.closeSession(true), sense::kNone);
    EXPECT_EQ(cd.discStatus(), DiscStatus::Incomplete);
    EXPECT_EQ(cd.lastSessionState(), SessionState::Empty);
    EXPECT_EQ(cd.sessionCount(), 2u);
    const auto next = cd.trackReport(0xFF, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->number, 2u);
    // 64 + 11400 = 11464.
    EXPECT_EQ(next->start, 64u + 11400u); // lead-out, lead-in and pre-gap of the first session
    EXPECT_EQ(next->freeBlocks, cd.capacity - next->start);
    // The space between the first session's end and the second session's start takes no writes.
    EXPECT_EQ(cd.checkWrite(64, 1), sense::kInvalidWriteAddress);

    cd.recordWrite(next->start, 10);
    // closeSession(false) closes the disc: nothing more is writable and there is no next track to
    // report.
    ASSERT_EQ(cd.closeSession(false), sense::kNone);
    EXPECT_EQ(cd.discStatus(), DiscStatus::Complete);
    EXPECT_EQ(cd.sessionCount(), 2u);
    EXPECT_EQ(cd.checkWrite(next->start + 10, 1), sense::kInvalidWriteAddress);
    EXPECT_FALSE(cd.trackReport(0xFF, 0));
    EXPECT_EQ(cd.sessions().size(), 2u);
    EXPECT_EQ(cd.sessions().back().start, next->start);
}

TEST(MediumState, DvdMinusRFillsItsReservedTrack) {
    MediumState dvd = MediumState::blank(MediumKind::DvdR);
    // A 100-sector reserved track at 0; writes must follow its next writable address and stay
    // inside it.
    ASSERT_EQ(dvd.reserveTrack(100), sense::kNone);
    EXPECT_EQ(dvd.checkWrite(32, 32), sense::kInvalidWriteAddress);
    EXPECT_EQ(dvd.checkWrite(0, 101), sense::kInvalidWriteAddress); // longer than the track
    ASSERT_EQ(dvd.checkWrite(0, 64), sense::kNone);
    dvd.recordWrite(0, 64);
    EXPECT_EQ(dvd.checkWrite(64, 36), sense::kNone);
    dvd.recordWrite(64, 36);

    // A full reserved track takes no more; a write at its end goes to the invisible track,
    // which begins there, and leaves the reserved track as it was.
    {
        // A copy, so dvd itself still ends at 100 for the closing steps below.
        MediumState more = dvd;
        ASSERT_EQ(more.checkWrite(100, 16), sense::kNone);
        more.recordWrite(100, 16);
        ASSERT_EQ(more.tracks.size(), 2u);
        EXPECT_EQ(more.tracks[0].recorded, 100u);
        EXPECT_EQ(more.tracks[1], (emu::Track{2, 1, 100, 0, 16, false}));
    }

    EXPECT_EQ(dvd.closeTrack(1), sense::kNone);
    EXPECT_EQ(dvd.closeTrack(2), sense::kNone); // the empty invisible track: nothing to close
    EXPECT_EQ(dvd.tracks.size(), 1u);
    // There is no track 7.
    EXPECT_EQ(dvd.closeTrack(7), sense::kInvalidFieldInCdb);
    ASSERT_EQ(dvd.closeSession(true), sense::kNone);
    EXPECT_EQ(dvd.closedSessions, 1u);
    // The next session starts 16384 sectors after the first session's end at 100, that is at
    // 16484.
    EXPECT_EQ(dvd.trackReport(0xFF, 0)->start, 100u + 16384u);
}

TEST(MediumState, RefusesSequenceErrors) {
    MediumState dvd = MediumState::blank(MediumKind::DvdPlusR);
    // Nothing is written yet, so neither the session nor the disc can be closed.
    EXPECT_EQ(dvd.closeSession(true), sense::kCommandSequenceError); // nothing written
    EXPECT_EQ(dvd.finalizeDisc(), sense::kCommandSequenceError);
    dvd.recordWrite(0, 16);
    // Once the open track holds data no track can be reserved, and a zero-sector reservation is
    // refused as well.
    EXPECT_EQ(dvd.reserveTrack(10), sense::kCommandSequenceError); // the open track holds data
    EXPECT_EQ(dvd.reserveTrack(0), sense::kCommandSequenceError);
    ASSERT_EQ(dvd.closeSession(true), sense::kNone);
    ASSERT_EQ(dvd.finalizeDisc(), sense::kNone); // finalizing an appendable disc
    EXPECT_EQ(dvd.discStatus(), DiscStatus::Complete);
    // A disc already finalized cannot be finalized again.
    EXPECT_EQ(dvd.finalizeDisc(), sense::kCommandSequenceError);
}

TEST(MediumState, ReadsOnlyWhatWasRecorded) {
    MediumState cd = MediumState::blank(MediumKind::CdR);
    cd.addClosedSession(100);
    EXPECT_TRUE(cd.isReadable(0, 100));
    // 90 + 20 runs past the 100 recorded sectors.
    EXPECT_FALSE(cd.isReadable(90, 20));
    EXPECT_FALSE(cd.isReadable(200, 1)); // the gap before the next session

    const MediumState ram = MediumState::blank(MediumKind::DvdRam);
    EXPECT_TRUE(ram.isReadable(0, 10));
    // DVD-RAM reads anywhere below capacity; a range crossing its end is not readable, and a write
    // there is out of range rather than at a bad write address.
    EXPECT_FALSE(ram.isReadable(ram.capacity - 1, 2));
    EXPECT_EQ(ram.checkWrite(ram.capacity - 1, 2), sense::kLbaOutOfRange);

    const MediumState plus = MediumState::blank(MediumKind::DvdPlusRw, false);
    // With false the DVD+RW stays unformatted, so it can be neither written nor read.
    EXPECT_EQ(plus.checkWrite(0, 1), sense::kCannotWriteIncompatible);
    EXPECT_FALSE(plus.isReadable(0, 1));
}

TEST(MediumState, BlankingLeavesADvdMinusRwSequential) {
    MediumState rw = MediumState::blank(MediumKind::DvdRw, true);
    EXPECT_TRUE(rw.isRandomAccess());
    // The profile follows the mode: 0x0013 while random access, 0x0014 once blanked to sequential.
    EXPECT_EQ(rw.profile(), 0x0013);
    rw.blankDisc();
    EXPECT_TRUE(rw.isSequential());
    EXPECT_EQ(rw.profile(), 0x0014);
    EXPECT_EQ(rw.discStatus(), DiscStatus::Empty);
}

TEST(MediumState, ClosedDiscsFromImages) {
    // An image of 1234 sectors becomes a complete disc of exactly that size, readable throughout;
    // a write just past its end is refused as a bad write address.
    const MediumState rom = MediumState::closedDisc(MediumKind::CdRom, 1234);
    EXPECT_EQ(rom.capacity, 1234u);
    EXPECT_EQ(rom.discStatus(), DiscStatus::Complete);
    EXPECT_TRUE(rom.isReadable(0, 1234));
    EXPECT_EQ(rom.checkWrite(1234, 1), sense::kInvalidWriteAddress);

    const MediumState rw = MediumState::closedDisc(MediumKind::DvdPlusRw, 500);
    // A rewritable kind loaded from an image comes up formatted and random access instead of
    // complete.
    EXPECT_EQ(rw.discStatus(), DiscStatus::RandomAccess);
    EXPECT_TRUE(rw.formatted);
}

} // namespace

/*
 * Ends a burn on the disc: closeByKind flushes the cache and sends the close commands the disc
 * kind needs, then close waits for the drive (except on DVD-RAM) and allows removal, sends load
 * medium, rezero and TEST UNIT READY whatever the closing met. The result is false only when a
 * wait for readiness ran out; the close commands' own results never change it.
 */
#include "engine/burn/DiscClosing.h"

#include "engine/burn/DriveWaits.h"
#include "engine/device/DriveDevice.h"
#include "engine/device/MediaCode.h"
#include "engine/device/MmcCommands.h"

namespace dw {

namespace {

constexpr bool kImmediate = true;
constexpr bool kTrack = true;
constexpr bool kSession = false;

} // namespace

bool DiscClosing::close(DriveDevice& device, const ClosingPlan& plan) {
    bool ready = closeByKind(device, plan);
    DriveCommands& commands = device.commands();
    if (plan.kind != media::kDvdRam)
        ready = DriveWaits(device).pollDiscInformationThenWait() && ready;
    commands.allowRemoval();
    commands.loadMedium(false);
    commands.rezeroUnit();
    commands.testUnitReady();
    return ready;
}

bool DiscClosing::closeByKind(DriveDevice& device, const ClosingPlan& plan) {
    DriveCommands& commands = device.commands();
    DriveWaits waits(device);
    const auto s = static_cast<std::uint8_t>(plan.sessions);
    // Zero when the disc is finalized, so the write parameters set before a CD or other close ask
    // for no further session.
    const int multiSession = plan.finalize ? 0 : 1;
    auto closeTrackSession = [&](bool immediate, std::uint8_t function, std::uint8_t track) {
        return commands.closeTrackSession(immediate, function, 0, 0, track);
    };
    auto writeParameters = [&] {
        device.setWriteParameters(plan.testWrite, plan.burnProof, multiSession, plan.kind);
    };
    // Both waits always run and both must succeed: the disc information first, then TEST UNIT
    // READY.
    auto waitForTheCache = [&] {
        const bool written = waits.waitThenPollDiscInformation();
        return waits.pollThenWait([&] { return commands.testUnitReady(); }) && written;
    };

    const bool cd = plan.kind == media::kCdR || plan.kind == media::kCdRw;
    const bool dvdMinusRw =
        plan.kind == media::kDvdMinusRwRestricted || plan.kind == media::kDvdMinusRwSequential;
    const bool known = cd || dvdMinusRw || plan.kind == media::kDvdMinusR ||
                       plan.kind == media::kDvdPlusR || plan.kind == media::kDvdPlusRDl ||
                       plan.kind == media::kDvdPlusRw;
    // CD kinds and the kinds without a sequence of their own flush the cache in the background.
    commands.synchronizeCache(cd || !known);
    commands.clearBufferValues();

    switch (plan.kind) {
    // The DVD-R closes count on from the sessions on the disc when the writer started: with 2,
    // tracks 3 and 4 are closed, then session 5.
    case media::kDvdMinusR:
        closeTrackSession(false, mmc::kCloseTrack, s + 1);
        closeTrackSession(false, mmc::kCloseTrack, s + 2);
        closeTrackSession(false, mmc::kCloseSession, s + 3);
        return true;
    case media::kDvdPlusR:
    case media::kDvdPlusRDl:
        closeTrackSession(false, mmc::kCloseTrack, s + 1);
        // Otherwise the session close names track 0xFF on DVD+R and track 0 on DVD+R DL.
        if (plan.finalize)
            closeTrackSession(false, mmc::kFinalizeDvdPlusR, 0);
        else
            closeTrackSession(false, mmc::kCloseSession, plan.kind == media::kDvdPlusR ? 0xFF : 0);
        return true;
    case media::kDvdPlusRw:
        closeTrackSession(false, mmc::kCloseDvdPlusRw, 0xFF);
        return true;
    case media::kDvdMinusRwRestricted:
    case media::kDvdMinusRwSequential:
        closeTrackSession(false, mmc::kCloseTrack, 1);
        closeTrackSession(kImmediate, mmc::kCloseSession, 0);
        // The session close was sent immediate, so the drive is waited for here and that wait is
        // the result.
        return waits.waitThenPollDiscInformation();
    case media::kCdR:
    case media::kCdRw: {
        const bool ready = waitForTheCache();
        writeParameters();
        // A refused session close falls back to a track close; the result is only the cache
        // wait's.
        if (!commands.closeTrackOrSession(kSession, kImmediate))
            commands.closeTrackOrSession(kTrack, kImmediate);
        return ready;
    }
    default: { // DVD-RAM and the kinds without a sequence of their own
        // On DVD-RAM the || skips the cache wait and gives true. The track is closed
        // non-immediate, then immediate on refusal; the session immediate, then non-immediate.
        const bool ready = plan.kind == media::kDvdRam || waitForTheCache();
        if (!commands.closeTrackOrSession(kTrack, false))
            commands.closeTrackOrSession(kTrack, kImmediate);
        writeParameters();
        if (!commands.closeTrackOrSession(kSession, kImmediate))
            commands.closeTrackOrSession(kSession, false);
        return ready;
    }
    }
}

} // namespace dw

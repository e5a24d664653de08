/*
 * Prepares the disc before a burn and works out where the new image starts, from the volume size
 * or the track information the drive reports.
 */
#include "engine/burn/DiscSetup.h"

#include "engine/burn/DriveWaits.h"
#include "engine/burn/FormatLists.h"
#include "engine/device/DriveDevice.h"
#include "engine/device/MediaCode.h"

namespace dw {

namespace {

constexpr std::uint16_t kDiscInformationLength = 66;

} // namespace

std::optional<std::uint32_t> DiscSetup::prepare(DriveDevice& device, std::uint8_t kind,
                                                std::uint32_t previousStart) {
    DriveCommands& commands = device.commands();
    device.setWriteParameters(device.getTestWrite(), device.getBurnProof(), 0, kind);
    // Refreshes the disc information that gives the last track in the last session used below.
    commands.readDiscInformation(kDiscInformationLength);

    // A DVD-RW is written in restricted-overwrite mode: a sequential disc is quick-formatted
    // into it, a restricted-overwrite one grown.
    if (kind == media::kDvdMinusRwSequential || kind == media::kDvdMinusRwRestricted) {
        // Format results are not checked, except that a refused sequential quick format falls back
        // to the any-size one; only the wait after it can fail the preparation.
        if (kind == media::kDvdMinusRwRestricted)
            commands.formatUnit(format_list::kFormatCode, format_list::kDvdMinusRwGrow);
        else if (!commands.formatUnit(format_list::kFormatCode, format_list::kDvdMinusRwQuick))
            commands.formatUnit(format_list::kFormatCode, format_list::kDvdMinusRwQuickAnySize);
        if (!DriveWaits(device).waitThenPollDiscInformation())
            return std::nullopt;
    }

    if (kind == media::kDvdPlusRw || kind == media::kDvdRam)
        return device.readVolumeSize();
    // Each fallback is taken only when the track information read before it fails.
    if (commands.readTrackInformation(commands.discInformation().lastTrackInLastSession))
        return commands.trackInformation().nextWritable;
    if (commands.readTrackInformation(1))
        return commands.trackInformation().trackStart;
    return previousStart;
}

} // namespace dw

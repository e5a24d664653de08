/*
 * Answers questions about the disc in the engine's currently selected drive by asking the engine
 * for its sessions, blocks and writability, and maps media codes to display names. None of these
 * functions selects a drive. They rely on the caller having selected one already and on the media
 * code belonging to that drive.
 */
#include "drives/DiscChecks.h"

#include "drives/Engine.h"
#include "drives/EngineCodes.h"

#include <cstdint>

namespace drives {

namespace {

constexpr std::int64_t kBlockBytes = 2048;
constexpr std::int64_t kCdLabelLimit = 740'000'000;
constexpr std::int64_t kDvdLabelLimit = 4'800'000'000;

} // namespace

bool isDiscBlank(Engine& engine, int mediaCode) {
    const std::int32_t sessions = engine.sessionsOnDisc();
    // A formatted DVD+RW reports one session even when empty, so its blank test compares block
    // counts instead of counting sessions.
    if (mediaCode == media::kDvdPlusRw)
        return sessions == 1 && engine.getTotalBlocksOnDisc() == engine.getFreeBlocksOnDisc() &&
               engine.getFreeBlocksOnDisc() > 0;
    return sessions == 0;
}

bool isDiscWritable(Engine& engine, int mediaCode) {
    return !isReadOnlyDisc(mediaCode) && engine.writable() != 0;
}

bool selectedDiscHoldsNothing(Engine& engine) {
    // The counts are widened to 64 bits before subtracting, and a result at or below zero,
    // including more free than total blocks, counts as empty.
    return std::int64_t{engine.getTotalBlocksOnDisc()} - engine.getFreeBlocksOnDisc() <= 0;
}

QString discCapacityLabel(Engine& engine, int mediaCode, bool withBlank) {
    if (isReadOnlyDisc(mediaCode))
        return {};
    // Capacity is total blocks times 2048 bytes: 360,000 blocks give 737,280,000 bytes, which
    // labels "700MB"; 2,295,104 blocks give 4,700,372,992 bytes, which labels "4.7GB"; larger
    // discs get no label.
    const std::int64_t bytes = std::int64_t{engine.getTotalBlocksOnDisc()} * kBlockBytes;
    QString label;
    if (bytes < kCdLabelLimit)
        label = QStringLiteral("700MB");
    else if (bytes < kDvdLabelLimit)
        label = QStringLiteral("4.7GB");
    // The blank goes only before a non-empty label, so an unlabelled disc stays "".
    if (withBlank && !label.isEmpty())
        label.prepend(u' ');
    return label;
}

QString discTypeName(int mediaCode) {
    // Double-density CD codes share the plain CD names, and the three DVD-RW codes share one name.
    switch (mediaCode) {
    case media::kCdRom:
    case media::kDdcdRom:
        return QStringLiteral("CD-ROM");
    case media::kCdR:
    case media::kDdcdR:
        return QStringLiteral("CD-R");
    case media::kCdRw:
    case media::kDdcdRw:
        return QStringLiteral("CD-RW");
    case media::kDvdRom:
        return QStringLiteral("DVD-ROM");
    case media::kDvdR:
        return QStringLiteral("DVD-R");
    case media::kDvdRam:
        return QStringLiteral("DVD-RAM");
    case media::kDvdRw:
    case media::kDvdRwRestricted:
    case media::kDvdRwSequential:
        return QStringLiteral("DVD-RW");
    case media::kDvdPlusRw:
        return QStringLiteral("DVD+RW");
    case media::kDvdPlusR:
        return QStringLiteral("DVD+R");
    case media::kDvdPlusRDl:
        return QStringLiteral("DVD+R DL");
    default:
        return {};
    }
}

} // namespace drives

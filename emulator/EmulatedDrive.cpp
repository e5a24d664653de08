/*
 * Runs one emulated drive whose state lives in files of its folder, shared by every process that
 * opens it. Each command and control operation takes the in-process mutex and then the folder
 * lock. Under both, load() returns the cached state while the folder's generation counter is
 * unchanged, or parses the state and medium files again. The work then changes a Loaded copy, and
 * store() writes back only the files whose text changed and bumps the generation. execute() first
 * waits outside the locks for a paced drive's buffer; run() then checks opcode, CDB length, armed
 * faults, unit attention, medium presence and not-ready polls in that order before the command's
 * handler runs.
 */
#include "EmulatedDrive.h"

#include "emulator/CommandContext.h"
#include "emulator/CommandTable.h"
#include "emulator/MediumFormat.h"
#include "emulator/MediumImage.h"
#include "emulator/TextFields.h"
#include "emulator/TrayMechanism.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace emu {

namespace {

// Picks the CDB length from the command group in the opcode's top three bits. For example, 0x2A >>
// 5 = 1 gives 10 bytes, and 0xA8 >> 5 = 5 falls to the default of 12, as groups 3, 6 and 7 do.
std::size_t cdbLengthOfGroup(std::uint8_t opcode) {
    switch (opcode >> 5) {
    case 0:
        return 6;
    case 1:
    case 2:
        return 10;
    case 4:
        return 16;
    default:
        return 12;
    }
}

// Applies the first fault rule that matches the command; true when it answered.
bool applyFault(CommandContext& c, std::vector<FaultRule>& faults) {
    const auto cdb = c.request().cdb;
    // When the CDB yields no sector range, a rule matches by opcode alone.
    const auto range = sectorRangeOf(cdb.data(), cdb.size());
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->opcode != cdb[0])
            continue;
        if (range) {
            // A count of 0 still covers one sector. The sum is 64-bit so that first 0xFFFFFFFF
            // with count 2 ends at 0x100000000 instead of wrapping to 0 and missing every rule.
            const std::uint64_t last = std::uint64_t{range->first} + std::max(range->count, 1u) - 1;
            if (range->first > it->lastLba || last < it->firstLba)
                continue;
        }
        // `faults` is the loaded state's own list, so this decrement (and the count changes below)
        // is written out by store() after the command and seen by other processes.
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        if (it->busy)
            c.failBusy();
        else
            c.fail(it->sense);
        // A count of 1 is the last firing, so the rule goes; a count of 0 is never changed, so
        // that rule fires every time. The erase invalidates `it`, which is safe only because the
        // function returns straight after.
        if (it->count == 1)
            faults.erase(it);
        else if (it->count > 1)
            --it->count;
        return true;
    }
    return false;
}

DriveModel modelOf(const DriveConfig& config) {
    const auto model = DriveModel::byName(config.model);
    if (!model)
        throw std::runtime_error("unknown drive model " + config.model);
    return *model;
}

} // namespace

// Relies on the members' declaration order: config_ is read through folder_, model_ comes from
// config_, and the buffer is sized bufferKiB × 1024 bytes (2048 KiB gives 2097152).
EmulatedDrive::EmulatedDrive(std::filesystem::path folder, base::Clock& clock)
    : folder_(std::move(folder)), config_(folder_.readConfig()), model_(modelOf(config_)),
      clock_(clock), buffer_(clock, std::uint32_t{model_.bufferKiB} * 1024) {}

// Every caller holds the mutex and the folder lock; the const method still updates the mutable
// cache, generation and image.
EmulatedDrive::Loaded EmulatedDrive::load() const {
    const std::uint64_t generation = folder_.generation();
    if (cached_ && generation == generation_)
        return *cached_;
    // Another process changed the drive: read its files again, and its disc image may be a
    // new file.
    image_.reset();
    Loaded loaded;
    std::string error;
    const std::string stateText = folder_.readStateText();
    // An absent or empty state file leaves a default DriveState (a new drive). An empty medium
    // file leaves `medium` empty (no disc). A parse error throws: execute turns it into a failure
    // reply and modify rethrows it.
    if (!stateText.empty()) {
        auto state = DriveState::parse(stateText, &error);
        if (!state)
            throw std::runtime_error(folder_.path().string() + ": drive state: " + error);
        loaded.state = std::move(*state);
    }
    const std::string mediumText = folder_.readMediumText();
    if (!mediumText.empty()) {
        loaded.medium = MediumState::parse(mediumText, &error);
        if (!loaded.medium)
            throw std::runtime_error(folder_.path().string() + ": medium state: " + error);
    }
    // The cache is set only after both parses succeed, so a throw leaves it empty.
    cached_ = loaded;
    generation_ = generation;
    return loaded;
}

// Writes only the files whose value differs from the cache; after forget() the state file is
// always written. An empty medium writes nothing here. The generation only grows when something
// changed, and the caller's folder lock is still held, so other processes see the new count only
// with the new files.
void EmulatedDrive::store(const Loaded& loaded) {
    if (cached_ && loaded.state == cached_->state && loaded.medium == cached_->medium)
        return; // nothing changed
    if (!cached_ || loaded.state != cached_->state)
        folder_.writeStateText(loaded.state.serialize());
    if (loaded.medium && (!cached_ || loaded.medium != cached_->medium))
        folder_.writeMediumText(loaded.medium->serialize());
    cached_ = loaded;
    folder_.setGeneration(++generation_);
}

// Drops the cached state and the open image so that the next load() reads everything from the
// files. It is used after a failure, because the in-memory copy may then disagree with partly
// written files.
void EmulatedDrive::forget() const {
    cached_.reset();
    image_.reset();
}

void EmulatedDrive::modify(const std::function<void(Loaded&)>& change) {
    // Locks in the same order as execute() (mutex, then folder) so the two cannot deadlock each
    // other.
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    try {
        Loaded loaded = load();
        change(loaded);
        // A control operation may have put another disc in, whose image is a new file even
        // when its state reads the same: others must open it again.
        image_.reset();
        store(loaded);
        // Bumped even when store() wrote nothing, so other processes drop their open image.
        folder_.setGeneration(++generation_);
    } catch (...) {
        forget();
        throw;
    }
}

void EmulatedDrive::waitForBuffer(const ScsiRequest& request) {
    const auto cdb = request.cdb;
    // Only CDBs of 10 or more bytes can be a WRITE (0x2A) or a flush whose immediate bit is clear;
    // anything else runs at once.
    if (cdb.size() < 10)
        return;
    const bool write = cdb[0] == 0x2A;
    const bool flush = (cdb[0] == 0x35 && (cdb[1] & 0x02) == 0) || // SYNCHRONIZE CACHE
                       (cdb[0] == 0x5B && (cdb[1] & 0x01) == 0);   // CLOSE TRACK/SESSION
    if (!write && !flush)
        return;
    const auto range = sectorRangeOf(cdb.data(), cdb.size());
    // For example, 16 sectors make 32768 bytes; with no range, 0 bytes.
    const auto bytes = range ? range->count * static_cast<std::uint32_t>(format::kSectorSize) : 0;
    // The mutex is held only while asking the buffer and is released for the sleep, so other
    // threads keep working. The wait is asked again after each sleep until it is zero or less.
    for (;;) {
        DriveBuffer::Duration wait{};
        {
            std::lock_guard guard(mutex_);
            wait = write ? buffer_.roomWait(bytes) : buffer_.drainWait();
        }
        if (wait <= DriveBuffer::Duration::zero())
            return;
        clock_.sleepFor(wait);
    }
}

ScsiReply EmulatedDrive::execute(const ScsiRequest& request) {
    waitForBuffer(request);
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    ScsiReply reply;
    bool logging = false;
    try {
        Loaded loaded = load();
        reply = run(request, loaded);
        // Read before the tray reset below drops the image.
        const bool imageWritten = image_ && image_->takeModified();
        if (!request.cdb.empty() && request.cdb[0] == 0x1B)
            image_.reset(); // the tray moved: a changer may have swapped the disc
        store(loaded);
        // store() bumps the generation only when state text changed; a sector write alone needs
        // this extra bump.
        if (imageWritten) // other processes must see the new sectors and length
            folder_.setGeneration(++generation_);
        logging = loaded.state.commandLogging;
    } catch (const std::exception&) {
        // A host file that cannot be read or written is the drive failing.
        forget();
        // The failure reply is built on throwaway state, medium and image, so nothing of the
        // failed command reaches the folder.
        DriveState unused;
        std::optional<MediumState> none;
        std::unique_ptr<MediumImage> noImage;
        CommandContext c(request, model_, unused, none, folder_, noImage, buffer_);
        c.fail(sense::kInternalTargetFailure);
        reply = c.takeReply();
    }
    // `logging` stays false after an exception, so failed commands are not logged. Both locks are
    // still held here, so appends from several processes do not interleave.
    if (logging)
        appendLog(request, reply);
    return reply;
}

ScsiReply EmulatedDrive::run(const ScsiRequest& request, Loaded& loaded) {
    CommandContext c(request, model_, loaded.state, loaded.medium, folder_, image_, buffer_);
    if (request.cdb.empty()) {
        c.fail(sense::kInvalidOpcode);
        return c.takeReply();
    }
    const std::uint8_t opcode = request.cdb[0];
    const CommandEntry* entry = findCommand(opcode);
    // 0x46 is also refused on a model without getConfiguration, as if the drive did not know it.
    if (!entry || (opcode == 0x46 && !model_.getConfiguration)) {
        c.fail(sense::kInvalidOpcode);
        return c.takeReply();
    }
    // A CDB shorter than its group's length is rejected before any field is read.
    if (request.cdb.size() < cdbLengthOfGroup(opcode)) {
        c.fail(sense::kInvalidFieldInCdb);
        return c.takeReply();
    }
    // Faults come before unit attention and the medium checks, so a rule fires even with no disc
    // or an open tray.
    if (applyFault(c, loaded.state.faults))
        return c.takeReply();
    DriveState& state = loaded.state;
    // Reported once: the flag is cleared and stored with this reply.
    if (entry->reportsUnitAttention && state.unitAttention) {
        state.unitAttention = false;
        c.fail(sense::kMediumMayHaveChanged);
        return c.takeReply();
    }
    const bool discVisible = loaded.medium.has_value() && !state.trayOpen;
    if (entry->needsMedium && !discVisible) {
        if (!model_.reportsTrayState)
            c.fail(sense::kNoMedium);
        else
            c.fail(state.trayOpen ? sense::kNoMediumTrayOpen : sense::kNoMediumTrayClosed);
        return c.takeReply();
    }
    // Counts down once per command that waits for ready; setNotReady(3) answers three such
    // commands NOT READY, and the fourth runs.
    if (entry->waitsForReady && discVisible && state.notReadyPolls > 0) {
        --state.notReadyPolls;
        c.fail(state.notReadySense);
        return c.takeReply();
    }
    entry->handler(c);
    return c.takeReply();
}

void EmulatedDrive::appendLog(const ScsiRequest& request, const ScsiReply& reply) const {
    LoggedCommand entry;
    entry.cdb.assign(request.cdb.begin(), request.cdb.end());
    entry.direction = request.direction;
    entry.length = static_cast<std::uint32_t>(request.data.size());
    entry.status = reply.status;
    // Key (low nibble of byte 2), ASC (byte 12) and ASCQ (byte 13) need at least 14 sense bytes; a
    // shorter sense leaves the default.
    if (reply.senseLength >= 14)
        entry.sense = {static_cast<std::uint8_t>(reply.sense[2] & 0x0F), reply.sense[12],
                       reply.sense[13]};
    const std::string line = entry.serialize() + '\n';
    const auto file = folder_.file(format::kCommandLogFile);
    // O_NOFOLLOW refuses a symbolic link at the log's name; O_APPEND adds each line at the end.
    base::UniqueFd fd(
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd && ::write(fd.get(), line.data(), line.size()) < 0) {
        // The log is a test aid; a full disc must not fail the command.
    }
}

void EmulatedDrive::insert(const MediumSource& source) {
    modify([&](Loaded& l) { TrayMechanism(l.state, l.medium, folder_).insert(source); });
}

void EmulatedDrive::insert(const MediumState& medium,
                           const std::optional<std::filesystem::path>& imageFile) {
    modify([&](Loaded& l) { TrayMechanism(l.state, l.medium, folder_).insert(medium, imageFile); });
}

// The result leaves the lambda through the captured flag; a throw from modify propagates instead.
bool EmulatedDrive::remove(const std::optional<std::filesystem::path>& keepAs) {
    bool removed = false;
    modify([&](Loaded& l) { removed = TrayMechanism(l.state, l.medium, folder_).remove(keepAs); });
    return removed;
}

void EmulatedDrive::openTray() {
    modify([&](Loaded& l) { TrayMechanism(l.state, l.medium, folder_).open(); });
}

void EmulatedDrive::closeTray() {
    modify([&](Loaded& l) { TrayMechanism(l.state, l.medium, folder_).close(); });
}

void EmulatedDrive::queueMedium(const MediumSource& source) {
    modify([&](Loaded& l) { l.state.queue.push_back(source); });
}

void EmulatedDrive::addFault(const FaultRule& rule) {
    modify([&](Loaded& l) { l.state.faults.push_back(rule); });
}

void EmulatedDrive::clearFaults() {
    modify([&](Loaded& l) { l.state.faults.clear(); });
}

void EmulatedDrive::setNotReady(std::uint32_t polls, SenseCode sense) {
    modify([&](Loaded& l) {
        l.state.notReadyPolls = polls;
        l.state.notReadySense = sense;
    });
}

void EmulatedDrive::setImmediateBusyPolls(std::uint32_t polls) {
    modify([&](Loaded& l) { l.state.immediateBusyPolls = polls; });
}

void EmulatedDrive::clearUnitAttention() {
    modify([&](Loaded& l) { l.state.unitAttention = false; });
}

void EmulatedDrive::setPaced(bool on) {
    modify([&](Loaded& l) { l.state.paced = on; });
}

void EmulatedDrive::setCommandLogging(bool on) {
    modify([&](Loaded& l) { l.state.commandLogging = on; });
}

std::vector<LoggedCommand> EmulatedDrive::commandLog() const {
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    std::vector<LoggedCommand> out;
    // Lines that do not parse are skipped.
    forEachLine(readTextFile(folder_.file(format::kCommandLogFile)), [&](std::string_view line) {
        if (auto entry = LoggedCommand::parse(line))
            out.push_back(std::move(*entry));
    });
    return out;
}

void EmulatedDrive::clearCommandLog() {
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    std::filesystem::remove(folder_.file(format::kCommandLogFile));
}

EmulatedDrive::Snapshot EmulatedDrive::snapshot() const {
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    const Loaded loaded = load();
    Snapshot s{loaded.state, loaded.medium, 0};
    if (loaded.medium)
        s.contentEnd = MediumImage(folder_.imageFile()).contentEnd();
    return s;
}

std::vector<std::uint8_t> EmulatedDrive::readImage(std::uint32_t lba, std::uint32_t count) const {
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    // Sized count × 2048 bytes, zero-filled; a missing image file leaves all zeros.
    std::vector<std::uint8_t> out(std::size_t{count} * format::kSectorSize, 0);
    if (std::filesystem::exists(folder_.imageFile()))
        MediumImage(folder_.imageFile()).read(lba, out);
    return out;
}

} // namespace emu

/*
 * Emulates a recorder whose whole state lives in a drive folder. Every command and control call
 * takes the in-process mutex, then the folder's file lock, loads drive and medium state (reusing
 * the cached parse when both texts are unchanged), works on that copy and stores back only text
 * that changed. A command passes, in order, CDB checks, injected faults, unit attention, medium
 * presence and not-ready polls before its table handler runs.
 */
#include "EmulatedDrive.h"

#include "engine/emulator/CommandContext.h"
#include "engine/emulator/CommandTable.h"
#include "engine/emulator/MediumFormat.h"
#include "engine/emulator/MediumImage.h"
#include "engine/emulator/TextFields.h"
#include "engine/emulator/TrayMechanism.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace emu {

namespace {

// The opcode's top three bits give the least CDB length: 0x28 is group 1, 10 bytes; 0xA8 is group
// 5, 12 bytes; groups 3, 6 and 7 also count as 12.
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
    const auto range = sectorRangeOf(cdb.data(), cdb.size());
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (it->opcode != cdb[0])
            continue;
        // A command with a sector range matches only rules whose LBA range overlaps it; first 100
        // with count 0 still covers sector 100, and 64 bits keep the end from wrapping. Commands
        // without a range match on opcode alone.
        if (range) {
            const std::uint64_t last = std::uint64_t{range->first} + std::max(range->count, 1u) - 1;
            if (range->first > it->lastLba || last < it->firstLba)
                continue;
        }
        // A rule with `skip` left lets that many matching commands through before it fires.
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        if (it->busy)
            c.failBusy();
        else
            c.fail(it->sense);
        // A count of 1 removes the rule after this firing, a larger count drops by one, and 0
        // keeps it firing on every match; returning right after the erase never touches the
        // invalid iterator.
        if (it->count == 1)
            faults.erase(it);
        else if (it->count > 1)
            --it->count;
        return true;
    }
    return false;
}

} // namespace

EmulatedDrive::EmulatedDrive(std::filesystem::path folder) : folder_(std::move(folder)) {
    config_ = folder_.readConfig();
    const auto model = DriveModel::byName(config_.model);
    // A config naming no known model throws, so no drive object exists without a model.
    if (!model)
        throw std::runtime_error("unknown drive model " + config_.model);
    model_ = *model;
}

EmulatedDrive::Loaded EmulatedDrive::load() const {
    std::string stateText = folder_.readStateText();
    std::string mediumText = folder_.readMediumText();
    // Both files are read on every call; the cached parse is reused only when both texts equal
    // those last parsed or stored.
    if (cached_ && stateText == stateText_ && mediumText == mediumText_)
        return *cached_;
    Loaded loaded;
    std::string error;
    // Empty text, as for a missing file, leaves the default drive state or no medium.
    if (!stateText.empty()) {
        auto state = DriveState::parse(stateText, &error);
        if (!state)
            throw std::runtime_error(folder_.path().string() + ": drive state: " + error);
        loaded.state = std::move(*state);
    }
    if (!mediumText.empty()) {
        loaded.medium = MediumState::parse(mediumText, &error);
        if (!loaded.medium)
            throw std::runtime_error(folder_.path().string() + ": medium state: " + error);
    }
    // The remembered texts change only after both parse, so a failed parse leaves the cache as it
    // was.
    stateText_ = std::move(stateText);
    mediumText_ = std::move(mediumText);
    cached_ = loaded;
    return loaded;
}

void EmulatedDrive::store(const Loaded& loaded) {
    std::string stateText = loaded.state.serialize();
    // Only text that differs from the remembered copy is written; with no medium no file is
    // written and the remembered text is just cleared, so the next load reparses if the medium
    // file still holds text.
    if (stateText != stateText_) {
        folder_.writeStateText(stateText);
        stateText_ = std::move(stateText);
    }
    if (loaded.medium) {
        std::string mediumText = loaded.medium->serialize();
        if (mediumText != mediumText_) {
            folder_.writeMediumText(mediumText);
            mediumText_ = std::move(mediumText);
        }
    } else {
        mediumText_.clear();
    }
    cached_ = loaded;
}

void EmulatedDrive::modify(const std::function<void(Loaded&)>& change) {
    // The mutex orders threads of this process and the flock orders processes; if `change` throws,
    // nothing is stored.
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    Loaded loaded = load();
    change(loaded);
    store(loaded);
}

ScsiReply EmulatedDrive::execute(const ScsiRequest& request) {
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    ScsiReply reply;
    bool logging = false;
    try {
        Loaded loaded = load();
        reply = run(request, loaded);
        store(loaded);
        logging = loaded.state.commandLogging;
    } catch (const std::exception&) {
        // A host file that cannot be read or written is the drive failing.
        DriveState unused;
        std::optional<MediumState> none;
        CommandContext c(request, model_, unused, none, folder_);
        c.fail(sense::kInternalTargetFailure);
        reply = c.takeReply();
        cached_.reset();
    }
    if (logging)
        appendLog(request, reply);
    return reply;
}

ScsiReply EmulatedDrive::run(const ScsiRequest& request, Loaded& loaded) {
    CommandContext c(request, model_, loaded.state, loaded.medium, folder_);
    if (request.cdb.empty()) {
        c.fail(sense::kInvalidOpcode);
        return c.takeReply();
    }
    const std::uint8_t opcode = request.cdb[0];
    const CommandEntry* entry = findCommand(opcode);
    if (!entry || (opcode == 0x46 && !model_.getConfiguration)) {
        c.fail(sense::kInvalidOpcode);
        return c.takeReply();
    }
    if (request.cdb.size() < cdbLengthOfGroup(opcode)) {
        c.fail(sense::kInvalidFieldInCdb);
        return c.takeReply();
    }
    // Faults come before unit attention and medium checks, so an injected fault answers even with
    // no disc or a pending attention.
    if (applyFault(c, loaded.state.faults))
        return c.takeReply();
    DriveState& state = loaded.state;
    // A pending unit attention is reported once, to the first command whose entry reports it, then
    // cleared.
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
    // Each command that waits for ready spends one poll while a disc is visible, answering the
    // configured sense until the count reaches zero.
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
    // Sense key, ASC and ASCQ come from fixed-format sense bytes 2, 12 and 13, only when at least
    // 14 bytes came back.
    if (reply.senseLength >= 14)
        entry.sense = {static_cast<std::uint8_t>(reply.sense[2] & 0x0F), reply.sense[12],
                       reply.sense[13]};
    const std::string line = entry.serialize() + '\n';
    const auto file = folder_.file(format::kCommandLogFile);
    base::UniqueFd fd(
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd && ::write(fd.get(), line.data(), line.size()) < 0) {
        // The log is a test aid; a full disc must not fail the command.
    }
}

// Each control call runs as one locked modify, so tray moves and medium changes are stored like
// command effects.
void EmulatedDrive::insert(const MediumSource& source) {
    modify([&](Loaded& l) { TrayMechanism(l.state, l.medium, folder_).insert(source); });
}

void EmulatedDrive::insert(const MediumState& medium,
                           const std::optional<std::filesystem::path>& imageFile) {
    modify([&](Loaded& l) { TrayMechanism(l.state, l.medium, folder_).insert(medium, imageFile); });
}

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

void EmulatedDrive::setCommandLogging(bool on) {
    modify([&](Loaded& l) { l.state.commandLogging = on; });
}

std::vector<LoggedCommand> EmulatedDrive::commandLog() const {
    std::lock_guard guard(mutex_);
    const auto lock = folder_.lock();
    std::vector<LoggedCommand> out;
    // A missing log reads as empty text, and lines that do not parse are skipped.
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
    // The buffer is zero-filled first, so with no image file the read returns zeros.
    std::vector<std::uint8_t> out(std::size_t{count} * format::kSectorSize, 0);
    if (std::filesystem::exists(folder_.imageFile()))
        MediumImage(folder_.imageFile()).read(lba, out);
    return out;
}

} // namespace emu

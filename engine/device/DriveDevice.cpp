/*
 * Each public operation is an export that only forwards: it takes the commands' recursive mutex,
 * cuts byte and word arguments to their low 8 or 16 bits, and hands the work to the drive
 * commands, the capability reader or the disc identification, which all share the commands' data
 * buffer. Listing the recorders fills the device table. Selecting an entry opens its transport in
 * the executor, asks INQUIRY for vendor and product, then reads the capabilities. The error
 * operations and the buffer values skip the lock and go straight to the executor and to atomics.
 */
#include "DriveDevice.h"

#include "engine/device/AspiLayer.h"
#include "engine/device/MediaCode.h"

#include <algorithm>

namespace dw {

namespace {

// Any non-zero value becomes 1, so the write-option getters only ever report 0 or 1.
int flag(int on) {
    return on != 0 ? 1 : 0;
}

// Keeps the low 8 bits only: 0x1FF gives 0xFF, and -1 gives 255.
std::uint8_t lowByte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Keeps the low 16 bits only: 70000 (0x11170) gives 0x1170, which is 4464.
std::uint16_t lowWord(int value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

} // namespace

// Members are built in declaration order, so the log exists before the executor that takes it, and
// the executor exists before the commands. The commands and the capabilities both exist before the
// disc identification that refers to them.
DriveDevice::DriveDevice(DeviceEnvironment environment)
    : environment_(std::move(environment)), executor_(log_), commands_(executor_),
      disc_(commands_, capabilities_) {}

DriveDevice::~DriveDevice() {
    log_.close();
    executor_.deselect();
}

// The settings are replaced whole by a default DriveSettings. The 127 address and letter differ
// from the 255 and '?' that forgetSelection leaves.
void DriveDevice::setDefaults() {
    const std::lock_guard guard(commands_.mutex());
    commands_.settings() = DriveSettings{};
    selectedAddress_ = {127, 127, 127};
    selectedLetter_ = 127;
}

// Takes no lock; every caller already holds the commands' mutex.
void DriveDevice::forgetSelection() {
    selectedAddress_ = {255, 255, 255};
    selectedLetter_ = '?';
    executor_.deselect();
}

// --- recorders ---

int DriveDevice::initializeAspi(int useAspi, const char* aspiLibrary) {
    const std::lock_guard guard(commands_.mutex());
    // The selection is dropped first, so no device is selected after this call, whatever the
    // result.
    forgetSelection();
    table_.clear();
    // With useAspi 0 the letter map is built from the environment's roots and emulator folder;
    // listing at least one drive ends here with 1.
    if (useAspi == 0) {
        const auto map =
            discfs::DriveLetterMap::build(environment_.roots, environment_.emulatorFolder);
        if (table_.list(map, *environment_.transports, *environment_.clock, log_) > 0)
            return 1;
    }
    // Reached with useAspi set or when nothing was listed; the table is emptied again, and the
    // result is whether the ASPI library loads.
    table_.clear();
    return AspiLayer::load(aspiLibrary) ? 1 : 0;
}

int DriveDevice::getDeviceCount() const {
    const std::lock_guard guard(commands_.mutex());
    // The count is cut to its low byte, so a table of 256 entries would report 0.
    return lowByte(static_cast<int>(table_.count()));
}

const char* DriveDevice::getDeviceName(int index) const {
    const std::lock_guard guard(commands_.mutex());
    // Only the low byte of index is used, so index 256 names entry 0.
    const DeviceEntry* entry = table_.entry(lowByte(index));
    return entry ? entry->text.c_str() : nullptr;
}

// The caller holds the lock. Dropping the old selection first means a failed selection leaves
// none.
int DriveDevice::selectEntry(std::size_t index) {
    forgetSelection();
    const DeviceEntry* entry = table_.entry(index);
    if (!entry)
        return 0;
    selectedAddress_ = entry->address;
    selectedLetter_ = entry->letter;
    // Later commands go through this transport, opened from the entry's drive on the environment's
    // clock and bound to the entry's address.
    executor_.select(environment_.transports->open(entry->drive, *environment_.clock),
                     entry->address);

    std::array<std::uint8_t, 32> inquiry{};
    // On an INQUIRY failure the capabilities are still read before the selection is dropped, and
    // vendor and product keep their previous values.
    if (!commands_.inquiry(inquiry)) {
        capabilities_.read(commands_);
        forgetSelection();
        return 0;
    }
    const InquiryData data = InquiryData::parse(inquiry);
    vendor_ = data.vendor;
    product_ = data.product;
    // Capabilities are read after INQUIRY succeeds, so the later speed and burner answers describe
    // this drive.
    capabilities_.read(commands_);
    return 1;
}

int DriveDevice::selectDevice(int index) {
    const std::lock_guard guard(commands_.mutex());
    return selectEntry(lowByte(index));
}

int DriveDevice::selectDeviceByLetter(int driveLetter) {
    const std::lock_guard guard(commands_.mutex());
    const char letter = static_cast<char>(lowByte(driveLetter));
    if (table_.count() == 0 || letter == 0)
        return 0;
    const auto index = table_.indexOfLetter(letter);
    // selectEntry runs only for a found index, so a miss never clears the current selection.
    return index ? selectEntry(*index) : 0;
}

char DriveDevice::selectedLetter() const {
    const std::lock_guard guard(commands_.mutex());
    return selectedLetter_;
}

// --- drive control ---

int DriveDevice::deviceCan(int code) {
    const std::lock_guard guard(commands_.mutex());
    switch (lowByte(code)) {
    case capability::kOpenCommandLog: {
        // An empty configured path falls back to CommandLog::defaultPath().
        const auto path = environment_.commandLogPath.empty() ? CommandLog::defaultPath()
                                                              : environment_.commandLogPath;
        return log_.open(path, environment_.versionText) ? 1 : 0;
    }
    case capability::kCloseCommandLog:
        return log_.close() ? 1 : 0;
    case capability::kWriteAddressQuirk:
        // Setting the executor's quirk still reports 0.
        executor_.setWriteAddressQuirk(true);
        return 0;
    default:
        // Every other code is answered from the capabilities as last read.
        return capabilities_.can(lowByte(code));
    }
}

int DriveDevice::deviceIsBurner() const {
    const std::lock_guard guard(commands_.mutex());
    return capabilities_.isBurner() ? 1 : 0;
}

int DriveDevice::testUnitReady() {
    const std::lock_guard guard(commands_.mutex());
    return commands_.testUnitReady();
}

int DriveDevice::lockMedium() {
    const std::lock_guard guard(commands_.mutex());
    return commands_.preventRemoval();
}

int DriveDevice::unlockMedium() {
    const std::lock_guard guard(commands_.mutex());
    return commands_.allowRemoval();
}

int DriveDevice::unlockDrive() {
    const std::lock_guard guard(commands_.mutex());
    // The readiness result is ignored.
    commands_.testUnitReady();
    return 1;
}

int DriveDevice::loadMedium() {
    const std::lock_guard guard(commands_.mutex());
    return commands_.loadMedium(false);
}

int DriveDevice::ejectMedium() {
    const std::lock_guard guard(commands_.mutex());
    // The cache is flushed and removal allowed before the eject; both results are ignored, and
    // only the eject's result is returned.
    commands_.synchronizeCache(false);
    commands_.allowRemoval();
    return commands_.ejectMedium(false);
}

int DriveDevice::readCapabilities() {
    const std::lock_guard guard(commands_.mutex());
    return capabilities_.read(commands_);
}

int DriveDevice::getDeviceMaxReadSpeed() {
    const std::lock_guard guard(commands_.mutex());
    // Each speed getter reads the capabilities afresh and ignores that read's result, so the value
    // given comes from the latest successful read.
    capabilities_.read(commands_);
    return capabilities_.defaultMaxReadSpeed();
}

int DriveDevice::getDeviceMaxWriteSpeed() {
    const std::lock_guard guard(commands_.mutex());
    capabilities_.read(commands_);
    return capabilities_.defaultMaxWriteSpeed();
}

int DriveDevice::getMaxWriteSpeed() {
    const std::lock_guard guard(commands_.mutex());
    capabilities_.read(commands_);
    return capabilities_.maxWriteSpeed();
}

int DriveDevice::getReadSpeed() {
    const std::lock_guard guard(commands_.mutex());
    capabilities_.read(commands_);
    return capabilities_.currentReadSpeed();
}

int DriveDevice::getWriteSpeed() {
    const std::lock_guard guard(commands_.mutex());
    capabilities_.read(commands_);
    return capabilities_.currentWriteSpeed();
}

int DriveDevice::setDeviceSpeed(int readSpeed, int writeSpeed) {
    const std::lock_guard guard(commands_.mutex());
    DriveSettings& s = commands_.settings();
    // The settings keep the new speeds even when SET CD SPEED fails.
    s.readSpeed = lowWord(readSpeed);
    s.writeSpeed = lowWord(writeSpeed);
    return commands_.setCdSpeed(s.readSpeed, s.writeSpeed);
}

int DriveDevice::getDeviceBufferSize() const {
    // No lock is taken; the value is an atomic set by READ BUFFER CAPACITY, so it can be polled
    // while another thread holds the mutex.
    return static_cast<int>(commands_.bufferSize());
}

int DriveDevice::getDeviceBufferPosition() const {
    const std::uint32_t size = commands_.bufferSize();
    const std::uint32_t blank = commands_.blankLength();
    // The filled part is size minus blank length, clamped at 0: size 4096 and blank 1024 give
    // 3072.
    return size > blank ? static_cast<int>(size - blank) : 0;
}

// --- disc information ---

int DriveDevice::discIs() {
    const std::lock_guard guard(commands_.mutex());
    // Runs the same detection as detectMediaType, returned as an int.
    return disc_.detectMediaType();
}

int DriveDevice::erasable() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.erasable();
}

int DriveDevice::writable() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.writable();
}

int DriveDevice::sessionsOnDisc() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.sessionsOnDisc();
}

int DriveDevice::getTotalBlocksOnDisc() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.totalBlocks();
}

int DriveDevice::getFreeBlocksOnDisc() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.freeBlocks();
}

// --- write options ---

int DriveDevice::setTestWrite(int on) {
    const std::lock_guard guard(commands_.mutex());
    // The normalised flag is both stored and returned, so setTestWrite(5) returns 1.
    return commands_.settings().testWrite = flag(on);
}

int DriveDevice::getTestWrite() const {
    const std::lock_guard guard(commands_.mutex());
    return commands_.settings().testWrite;
}

int DriveDevice::setBurnProof(int on) {
    const std::lock_guard guard(commands_.mutex());
    return commands_.settings().burnProof = flag(on);
}

int DriveDevice::getBurnProof() const {
    const std::lock_guard guard(commands_.mutex());
    return commands_.settings().burnProof;
}

int DriveDevice::setPerformOpc(int on) {
    const std::lock_guard guard(commands_.mutex());
    return commands_.settings().performOpc = flag(on);
}

int DriveDevice::getPerformOpc() const {
    const std::lock_guard guard(commands_.mutex());
    return commands_.settings().performOpc;
}

int DriveDevice::setFinalizeDisc(int on) {
    const std::lock_guard guard(commands_.mutex());
    return commands_.settings().finalize = flag(on);
}

int DriveDevice::getFinalizeDisc() const {
    const std::lock_guard guard(commands_.mutex());
    return commands_.settings().finalize;
}

// --- errors ---

int DriveDevice::takeDeviceError() {
    // The error operations take no lock and act on the executor alone.
    return executor_.takeDeviceError();
}

void DriveDevice::resetErrorState() {
    executor_.clearErrorState();
}

void DriveDevice::freezeDeviceError() {
    executor_.freezeDeviceError();
}

bool DriveDevice::deviceErrorFrozen() const {
    return executor_.errorFrozen();
}

const char* DriveDevice::keepErrorMessage(std::string message) {
    errorMessage_ = std::move(message);
    // The pointer stays valid until the next call replaces the string.
    return errorMessage_.c_str();
}

// --- for the burn pipeline and the erase ---

int DriveDevice::setWriteParameters(int testWrite, int burnProof, int multiSession,
                                    std::uint8_t mediaCode) {
    const std::lock_guard guard(commands_.mutex());
    // Buffer-underrun support comes from the capabilities as last read.
    return commands_.setWriteParameters(testWrite, burnProof, multiSession, mediaCode,
                                        capabilities_.bufferUnderrunProtection());
}

std::uint8_t DriveDevice::detectMediaType() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.detectMediaType();
}

std::uint32_t DriveDevice::readVolumeSize() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.readVolumeSize();
}

std::uint8_t DriveDevice::lastTrackInLastSession() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.lastTrackInLastSession();
}

std::uint32_t DriveDevice::formatCapacity() {
    const std::lock_guard guard(commands_.mutex());
    return disc_.formatCapacity();
}

} // namespace dw

/*
 * Test harness that gives each test its own drive. The constructor creates a private folder,
 * builds an emulator in its "emu" subfolder, adds one drive with the given letter and model, and
 * wraps that drive's folder in an EmulatedDrive paced by `clock`. Every command helper builds a
 * CDB and goes through send. send runs the request and turns the reply into an Answer, with the
 * status, the decoded sense and only the bytes actually moved.
 */
#pragma once
// An emulated drive in a private folder, with short ways to send it commands.

#include "emulator/Emulator.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace emutest {

struct Answer {
    std::uint8_t status = 0;
    emu::SenseCode sense;
    std::vector<std::uint8_t> data;
    // Bytes the drive reports as not transferred, as taken from the reply.
    std::size_t residual = 0;

    bool good() const { return status == emu::status::kGood; }
};

class DriveRig {
public:
    // `clock`: what a paced drive takes its time on.
    explicit DriveRig(const std::string& model = "dvd-rw-dl", char letter = 'E',
                      base::Clock& clock = base::Clock::steady())
        : emulator_(dir_ / "emu") {
        emu::DriveConfig config;
        config.letter = letter;
        config.model = model;
        // The drive object works on the folder that addDrive returns, so tests reach the same
        // drive that the emulator created.
        drive_ = std::make_unique<emu::EmulatedDrive>(emulator_.addDrive(config).folder, clock);
    }

    emu::EmulatedDrive& drive() { return *drive_; }
    emu::Emulator& emulator() { return emulator_; }
    const std::filesystem::path& dir() const { return dir_.path(); }

    // Puts a disc in and clears the unit attention its arrival raises.
    void insert(const emu::MediumSource& source) {
        drive_->insert(source);
        drive_->clearUnitAttention();
    }
    void insert(const emu::MediumState& medium,
                const std::optional<std::filesystem::path>& image = std::nullopt) {
        drive_->insert(medium, image);
        drive_->clearUnitAttention();
    }

    Answer send(std::vector<std::uint8_t> cdb, emu::Direction direction = emu::Direction::None,
                std::vector<std::uint8_t> data = {}) {
        emu::ScsiRequest request;
        request.cdb = cdb;
        request.direction = direction;
        request.data = data;
        const emu::ScsiReply reply = drive_->execute(request);
        Answer a;
        a.status = reply.status;
        // Fixed-format sense: the key is the low nibble of byte 2, ASC is byte 12 and ASCQ is byte
        // 13. A shorter reply leaves `sense` default-constructed.
        if (reply.senseLength >= 14)
            a.sense = {static_cast<std::uint8_t>(reply.sense[2] & 0x0F), reply.sense[12],
                       reply.sense[13]};
        a.residual = reply.residual;
        // Only data read in is cut by the residual. For example, in(cdb, 112) with a residual of
        // 104 keeps 8 bytes. Data sent out is returned unchanged.
        if (direction == emu::Direction::In)
            data.resize(data.size() - reply.residual);
        a.data = std::move(data);
        return a;
    }
    Answer in(std::vector<std::uint8_t> cdb, std::size_t length) {
        return send(std::move(cdb), emu::Direction::In, std::vector<std::uint8_t>(length, 0));
    }
    Answer out(std::vector<std::uint8_t> cdb, std::vector<std::uint8_t> data) {
        return send(std::move(cdb), emu::Direction::Out, std::move(data));
    }

    // WRITE (10) of `count` sectors filled with `fill` at `lba`.
    Answer write(std::uint32_t lba, std::uint16_t count, std::uint8_t fill = 0xA5) {
        // The LBA is big-endian in bytes 2–5 and the count in bytes 7–8, at 2048 bytes a sector,
        // so 16 sectors send 32768 bytes.
        return out({0x2A, 0, std::uint8_t(lba >> 24), std::uint8_t(lba >> 16),
                    std::uint8_t(lba >> 8), std::uint8_t(lba), 0, std::uint8_t(count >> 8),
                    std::uint8_t(count), 0},
                   std::vector<std::uint8_t>(std::size_t{count} * 2048, fill));
    }
    Answer read(std::uint32_t lba, std::uint16_t count) {
        return in({0x28, 0, std::uint8_t(lba >> 24), std::uint8_t(lba >> 16),
                   std::uint8_t(lba >> 8), std::uint8_t(lba), 0, std::uint8_t(count >> 8),
                   std::uint8_t(count), 0},
                  std::size_t{count} * 2048);
    }
    Answer closeTrack(std::uint8_t track) { return send({0x5B, 0, 1, 0, 0, track, 0, 0, 0, 0}); }
    Answer synchronizeCache() { return send({0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }
    // READ BUFFER CAPACITY: bytes 4-7 the buffer's size, 8-11 its free part.
    Answer bufferCapacity() { return in({0x5C, 0, 0, 0, 0, 0, 0, 0, 12, 0}, 12); }
    Answer closeSession() { return send({0x5B, 0, 2, 0, 0, 0, 0, 0, 0, 0}); }

    // Selects page 05h with the multi-session bits `ms` (and test write, buffer-underrun
    // protection when asked).
    Answer selectWriteParameters(std::uint8_t writeType, std::uint8_t ms, bool testWrite = false,
                                 bool underrunProtection = false) {
        // MODE SENSE (10) of page 05h with an allocation length of 0x0200, 512. The page follows
        // the 8-byte header, so its fields sit at offset 8 and up.
        Answer sense = in({0x5A, 0, 0x05, 0, 0, 0, 0, 0x02, 0x00, 0}, 512);
        std::vector<std::uint8_t> list = sense.data;
        list[8 + 2] = static_cast<std::uint8_t>(writeType | (testWrite ? 0x10 : 0) |
                                                (underrunProtection ? 0x40 : 0));
        list[8 + 3] = static_cast<std::uint8_t>((ms << 6) | 0x04);
        // MODE SELECT (10) with the page-format bit 10h. Only byte 8 carries the list length, so
        // the sensed data must stay within 255 bytes.
        return out({0x55, 0x10, 0, 0, 0, 0, 0, 0, std::uint8_t(list.size()), 0}, list);
    }

private:
    // Declared before emulator_, which is built from dir_ and depends on it being initialised
    // first.
    testsupport::TempDir dir_;
    emu::Emulator emulator_;
    std::unique_ptr<emu::EmulatedDrive> drive_;
};

} // namespace emutest

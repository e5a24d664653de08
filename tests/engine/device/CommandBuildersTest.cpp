/*
 * Checks that each SCSI command builder in the spc and mmc namespaces produces the exact CDB
 * bytes, data direction and transfer length that the engine sends. It also checks that the slow
 * commands carry a timeout above the standard one. The first test holds a table in which each row
 * pairs a built ScsiCommand with the expected bytes. One loop then compares every row and labels
 * any failure with the row's name.
 */
#include "engine/device/MmcCommands.h"
#include "engine/device/SpcCommands.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dw::DataDirection;
using dw::ScsiCommand;

// One expected result. The name only labels failures. The cdb vector lists every byte in order, so
// its size is also the expected CDB length of 6, 10 or 12.
struct BuilderCase {
    const char* name;
    ScsiCommand command;
    std::vector<std::uint8_t> cdb;
    DataDirection direction;
    std::uint32_t length;
};

TEST(CommandBuilders, BuildTheBytesTheEngineSends) {
    using namespace dw;
    // Multi-byte fields are big-endian. For example, read10(0x01020304, 2) puts 01 02 03 04 in
    // bytes 2 to 5 and the count 2 in byte 8, and expects 4096 bytes, which is 2 blocks of 2048.
    // modeSense10(0x2A, true, 128) sends 0xAA in byte 2, the page with 0x80 added for defaults. A
    // length of 512 fills bytes 7 and 8 as 02 00. setCdSpeed(0, 0) sends FF FF for both speeds,
    // and setCdSpeed(1385, 176) sends 05 69 and 00 B0.
    const BuilderCase cases[] = {
        {"TEST UNIT READY", spc::testUnitReady(), {0, 0, 0, 0, 0, 0}, DataDirection::None, 0},
        {"REZERO UNIT", spc::rezeroUnit(), {0x01, 0, 0, 0, 0, 0}, DataDirection::None, 0},
        {"FORMAT UNIT",
         spc::formatUnit(0x11, 12),
         {0x04, 0x11, 0, 0, 0, 0},
         DataDirection::Out,
         12},
        {"INQUIRY", spc::inquiry(32), {0x12, 0, 0, 0, 32, 0}, DataDirection::In, 32},
        {"load", spc::loadMedium(false), {0x1B, 0, 0, 0, 3, 0}, DataDirection::None, 0},
        {"load immediate", spc::loadMedium(true), {0x1B, 1, 0, 0, 3, 0}, DataDirection::None, 0},
        {"eject", spc::ejectMedium(false), {0x1B, 0, 0, 0, 2, 0}, DataDirection::None, 0},
        {"prevent",
         spc::preventAllowMediumRemoval(true),
         {0x1E, 0, 0, 0, 1, 0},
         DataDirection::None,
         0},
        {"allow",
         spc::preventAllowMediumRemoval(false),
         {0x1E, 0, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"READ FORMAT CAPACITIES",
         mmc::readFormatCapacities(),
         {0x23, 0, 0, 0, 0, 0, 0, 0, 28, 0},
         DataDirection::In,
         28},
        {"READ (10)",
         spc::read10(0x01020304, 2),
         {0x28, 0, 1, 2, 3, 4, 0, 0, 2, 0},
         DataDirection::In,
         4096},
        {"WRITE (10)",
         spc::write10(0x00ABCDEF, 32, 65536),
         {0x2A, 0, 0, 0xAB, 0xCD, 0xEF, 0, 0, 32, 0},
         DataDirection::Out,
         65536},
        {"SYNCHRONIZE CACHE",
         spc::synchronizeCache(false),
         {0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"SYNCHRONIZE CACHE immediate",
         spc::synchronizeCache(true),
         {0x35, 2, 0, 0, 0, 0, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"ATIP",
         mmc::readTocPmaAtip(4, true, 0, 30),
         {0x43, 2, 4, 0, 0, 0, 0, 0, 30, 0},
         DataDirection::In,
         30},
        {"GET CONFIGURATION",
         mmc::getConfiguration(0x002F, 112),
         {0x46, 2, 0, 0x2F, 0, 0, 0, 0, 112, 0, 0, 0},
         DataDirection::In,
         112},
        {"READ DISC INFORMATION",
         mmc::readDiscInformation(42),
         {0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0},
         DataDirection::In,
         42},
        {"READ TRACK INFORMATION",
         mmc::readTrackInformation(0x1FF),
         {0x52, 1, 0, 0, 0, 0xFF, 0, 0, 96, 0},
         DataDirection::In,
         96},
        {"RESERVE TRACK",
         mmc::reserveTrack(0x00012345),
         {0x53, 0, 0, 0, 0, 0, 1, 0x23, 0x45, 0},
         DataDirection::None,
         0},
        {"SEND OPC INFORMATION",
         mmc::sendOpcInformation(),
         {0x54, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"MODE SELECT (10)",
         spc::modeSelect10(60),
         {0x55, 0x10, 0, 0, 0, 0, 0, 0, 60, 0},
         DataDirection::Out,
         60},
        {"MODE SENSE (10) defaults",
         spc::modeSense10(0x2A, true, 128),
         {0x5A, 0, 0xAA, 0, 0, 0, 0, 0, 128, 0},
         DataDirection::In,
         128},
        {"MODE SENSE (10) current",
         spc::modeSense10(0x05, false, 512),
         {0x5A, 0, 0x05, 0, 0, 0, 0, 2, 0, 0},
         DataDirection::In,
         512},
        {"CLOSE TRACK/SESSION",
         mmc::closeTrackSession(true, 2, 0, 0, 7),
         {0x5B, 1, 2, 0, 0, 7, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"READ BUFFER CAPACITY",
         mmc::readBufferCapacity(),
         {0x5C, 0, 0, 0, 0, 0, 0, 0, 32, 0},
         DataDirection::In,
         32},
        {"BLANK quick",
         mmc::blank(true),
         {0xA1, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"BLANK full",
         mmc::blank(false),
         {0xA1, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"SET STREAMING",
         mmc::setStreaming(),
         {0xB6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 28, 0},
         DataDirection::Out,
         28},
        {"SET CD SPEED maximum",
         mmc::setCdSpeed(0, 0),
         {0xBB, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"SET CD SPEED",
         mmc::setCdSpeed(1385, 176),
         {0xBB, 0, 0x05, 0x69, 0, 0xB0, 0, 0, 0, 0, 0, 0},
         DataDirection::None,
         0},
        {"SEND DVD STRUCTURE",
         mmc::sendDvdStructure(0x0F, 22),
         {0xBF, 0, 0, 0, 0, 0, 0, 0x0F, 0, 22, 0, 0},
         DataDirection::Out,
         22},
    };
    // view() covers only the command's own bytes, so comparing it against the vector also checks
    // the CDB length.
    for (const auto& c : cases) {
        const auto view = c.command.cdb.view();
        EXPECT_EQ(std::vector<std::uint8_t>(view.begin(), view.end()), c.cdb) << c.name;
        EXPECT_EQ(c.command.direction, c.direction) << c.name;
        EXPECT_EQ(c.command.dataLength, c.length) << c.name;
    }
}

// FORMAT UNIT, SYNCHRONIZE CACHE, full BLANK and CLOSE TRACK/SESSION must each wait longer than
// kStandardTimeout. TEST UNIT READY serves as the check that an ordinary command keeps the
// standard value.
TEST(CommandBuilders, LongRunningCommandsGetLongTimeouts) {
    using namespace dw;
    // On failure, the opcode is printed as a number to show which of the four commands fell short.
    for (const ScsiCommand& c : {spc::synchronizeCache(false), spc::formatUnit(0x11, 12),
                                 mmc::blank(false), mmc::closeTrackSession(false, 2, 0, 0, 0)})
        EXPECT_GT(c.timeout, kStandardTimeout) << int(c.cdb.opcode());
    EXPECT_EQ(spc::testUnitReady().timeout, kStandardTimeout);
}

} // namespace

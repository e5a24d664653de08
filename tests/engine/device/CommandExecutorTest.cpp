/*
 * Tests CommandExecutor over a ScriptedTransport. That transport hands out queued answers in
 * order, records each CDB it is sent and counts how often it is reopened. The tests cover the
 * single resend after a medium change, the sense, busy and device-error state and how freezing and
 * taking affect it, and the write-address quirk. They also cover failure when no device is
 * selected, the layout of command log lines and the table of padded command names.
 */
#include "engine/device/CommandExecutor.h"
#include "engine/device/CommandNames.h"
#include "engine/device/SpcCommands.h"
#include "tests/engine/device/ScriptedTransport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using devtest::ScriptedTransport;
using dw::RequestStatus;

// Builds a CHECK CONDITION answer whose sense data carries the given key, ASC and ASCQ.
dw::CheckCondition check(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    return {dw::SenseData::fromCodes(key, asc, ascq)};
}

// The log is declared before the executor because the executor is built with a reference to it,
// and members are initialised in declaration order. The transport pointer stays usable because the
// executor keeps the unique_ptr handed to select.
struct ExecutorRig {
    dw::CommandLog log;
    dw::CommandExecutor executor{log};
    ScriptedTransport* transport = nullptr;

    ExecutorRig() {
        auto t = std::make_unique<ScriptedTransport>();
        transport = t.get();
        // The address 1:2:3 later appears in the log lines this executor writes.
        executor.select(std::move(t), {1, 2, 3});
    }
    // Sends TEST UNIT READY with an empty data buffer and returns the executor's status.
    RequestStatus tur() { return executor.execute(dw::spc::testUnitReady(), {}); }
};

// Sense 6/28/00 makes the executor reopen the transport and send the command again. When the
// second answer succeeds, the call completes and no device error is left behind.
TEST(CommandExecutor, MediumChangeIsResentOnceAfterReopening) {
    ExecutorRig rig;
    rig.transport->answers = {check(6, 0x28, 0), dw::TransportOk{}};
    EXPECT_EQ(rig.tur(), RequestStatus::Completed);
    EXPECT_EQ(rig.transport->reopens, 1);
    EXPECT_EQ(rig.transport->sent.size(), 2u);
    EXPECT_TRUE(rig.executor.sense().empty()); // the first attempt's sense is dropped
    EXPECT_EQ(rig.executor.deviceError(), 0);

    rig.transport->sent.clear();
    // Three answers are queued, but only two are used. The resent command meets a second medium
    // change and the call fails, with device error 0x2800, which is the ASC in the high byte and
    // the ASCQ in the low byte.
    rig.transport->answers = {check(6, 0x28, 0), check(6, 0x28, 0), dw::TransportOk{}};
    EXPECT_EQ(rig.tur(), RequestStatus::Failed); // resent once only
    EXPECT_EQ(rig.transport->sent.size(), 2u);
    EXPECT_EQ(rig.executor.deviceError(), 0x2800);

    rig.transport->answers = {check(6, 0x29, 0)}; // a reset is no medium change
    EXPECT_EQ(rig.tur(), RequestStatus::Failed);
    // The count stays at 2. The second round reopened once, and sense 6/29/00 causes neither a
    // reopen nor a resend.
    EXPECT_EQ(rig.transport->reopens, 2);
}

// A BUSY status sets targetBusy but records no device error, since there is no sense.
TEST(CommandExecutor, KeepsSenseBusyAndTheDeviceError) {
    ExecutorRig rig;
    rig.transport->answers = {dw::StatusFailure{dw::kScsiStatusBusy}};
    EXPECT_EQ(rig.tur(), RequestStatus::Failed);
    EXPECT_TRUE(rig.executor.targetBusy());
    EXPECT_EQ(rig.executor.deviceError(), 0);

    rig.transport->answers = {check(2, 0x04, 0x08)};
    EXPECT_EQ(rig.tur(), RequestStatus::Failed);
    EXPECT_FALSE(rig.executor.targetBusy());
    // Only the ASC and ASCQ are kept, not the sense key. For 2/04/08 the value is 0x0408 = 1032.
    EXPECT_EQ(rig.executor.deviceError(), 1032);
    EXPECT_EQ(rig.tur(), RequestStatus::Completed);
    EXPECT_EQ(rig.executor.deviceError(), 1032); // a success does not clear it

    // While the error is frozen, later failures still update sense(), but deviceError() keeps the
    // earlier value. takeDeviceError() returns that value and leaves 0.
    rig.executor.freezeDeviceError();
    rig.transport->answers = {check(3, 0x0C, 0)};
    EXPECT_EQ(rig.tur(), RequestStatus::Failed);
    EXPECT_EQ(rig.executor.sense().asc(), 0x0C);
    EXPECT_EQ(rig.executor.deviceError(), 1032); // frozen
    EXPECT_EQ(rig.executor.takeDeviceError(), 1032);
    EXPECT_EQ(rig.executor.deviceError(), 0);

    // clearErrorState() lifts the freeze, so the next failure records again. For 5/24/00 that
    // gives 0x2400 = 9216.
    rig.executor.clearErrorState();
    EXPECT_FALSE(rig.executor.errorFrozen());
    rig.transport->answers = {check(5, 0x24, 0)};
    rig.tur();
    EXPECT_EQ(rig.executor.deviceError(), 9216);

    // A failure in the transport itself records its errno as lastSystemError.
    rig.transport->answers = {dw::TransportFailure{EIO, 0, 0}};
    EXPECT_EQ(rig.tur(), RequestStatus::Failed);
    EXPECT_EQ(rig.executor.lastSystemError(), EIO);
}

// With the quirk on, a WRITE (10) to 0x12345678 goes out with bytes 2 and 3 zeroed (00 00 56 78).
// A write to 0xFFFFFFF0 keeps all four address bytes, and READ (10) is left as built.
TEST(CommandExecutor, WriteAddressQuirkClearsTheHighAddressBytes) {
    ExecutorRig rig;
    std::vector<std::uint8_t> data(2048);
    rig.executor.setWriteAddressQuirk(true);
    rig.executor.execute(dw::spc::write10(0x12345678, 1, 2048), data);
    rig.executor.execute(dw::spc::write10(0xFFFFFFF0, 1, 2048), data);
    rig.executor.execute(dw::spc::read10(0x12345678, 1), data);
    const auto& sent = rig.transport->sent;
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(sent[0].bytes.begin() + 2, sent[0].bytes.begin() + 6),
              (std::vector<std::uint8_t>{0, 0, 0x56, 0x78}));
    EXPECT_EQ(std::vector<std::uint8_t>(sent[1].bytes.begin() + 2, sent[1].bytes.begin() + 6),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xF0}));
    EXPECT_EQ(sent[2].bytes[2], 0x12); // only WRITE (10) is changed
}

// With no transport selected, execute() fails and reports ENODEV.
TEST(CommandExecutor, WithoutADeviceEveryCommandFails) {
    dw::CommandLog log;
    dw::CommandExecutor executor(log);
    EXPECT_EQ(executor.execute(dw::spc::testUnitReady(), {}), RequestStatus::Failed);
    EXPECT_EQ(executor.lastSystemError(), ENODEV);
}

// The record shows the line layout. It has minute:second:millisecond, the name padded to 22
// characters, the opcode in hex, {flags:CDB length}, the address, <status> and the data length in
// five digits. Then come the fifteen CDB bytes after the opcode, padded with zeros, then data
// bytes after the bar, then ASC:ASCQ.
TEST(CommandLogLine, HasTheFormatOfTheDiagnosticLog) {
    const std::vector<std::uint8_t> data{0x05, 0x80, 0x00, 0x32, 0x1F, 0xAA};
    dw::CommandLogRecord r;
    r.minute = 7;
    r.second = 5;
    r.millisecond = 42;
    r.cdb = {0x12, 0, 0, 0, 6, 0};
    r.cdbLength = 6;
    r.flags = 0x48;
    r.hostAdapter = 1;
    r.target = 2;
    r.lun = 0;
    r.status = 1;
    r.dataLength = 6;
    r.data = data;
    r.asc = 0;
    r.ascq = 0;
    r.systemError = 0;
    EXPECT_EQ(dw::formatCommandLogLine(r),
              "---> 6 07:05:042 INQUIRY                (12) {48:06} - 1:2:0 <01> [00006] "
              "00 00 00 06 00 00 00 00 00 00 00 00 00 00 00 | 05 80 00 32 1f aa 00:00, 0\n");

    // An opcode with no known name leaves the name field empty. No data means nothing after the
    // bar, and an unset systemError drops the trailing ", value".
    r.cdb = {0xFE};
    r.dataLength = 0;
    r.data = {};
    r.status = 4;
    r.asc = 0x24;
    r.systemError.reset();
    EXPECT_EQ(dw::formatCommandLogLine(r),
              "07:05:042  (fe) {48:06} - 1:2:0 <04> [00000] "
              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 | 24:00\n");
}

// Every known name is exactly 22 characters. Shorter names are padded with spaces and longer ones
// are cut, as the GET EVENT/STATUS name shows. Unknown opcodes give an empty name, and 51 of the
// 256 opcodes are named.
TEST(CommandLogLine, EveryKnownNameIsPaddedTo22Characters) {
    int named = 0;
    for (int opcode = 0; opcode < 256; ++opcode) {
        const auto name = dw::commandName(static_cast<std::uint8_t>(opcode));
        if (name.empty())
            continue;
        ++named;
        EXPECT_EQ(name.size(), 22u) << opcode;
    }
    EXPECT_EQ(named, 51);
    EXPECT_EQ(dw::commandName(0x4A), "GET EVENT/STATUS NOTIF");
    EXPECT_EQ(dw::commandName(0x01), "REWIND UNIT           ");
}

// open() writes the given text as the first line. One TEST UNIT READY then adds one line carrying
// the rig's address 1:2:3, status 04 and ASC:ASCQ 3a:00, followed by system error 0.
TEST(CommandLogLine, ExecutorWritesOneLinePerCommand) {
    testsupport::TempDir dir;
    ExecutorRig rig;
    ASSERT_TRUE(rig.log.open(dir / "log", "version"));
    rig.transport->answers = {check(2, 0x3A, 0)};
    rig.tur();
    rig.log.close();
    std::ifstream in(dir / "log");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "version");
    EXPECT_NE(second.find("TEST UNIT READY        (00) {40:06} - 1:2:3 <04> [00000]"),
              std::string::npos)
        << second;
    EXPECT_TRUE(second.ends_with("| 3a:00, 0")) << second;
}

} // namespace

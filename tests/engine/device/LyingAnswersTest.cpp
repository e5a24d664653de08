// Answers whose own length fields say less than the bytes in the buffer: only the declared
// bytes count.

#include "engine/device/DriveCapabilities.h"
#include "engine/device/DriveCommands.h"
#include "tests/engine/device/ScriptedTransport.h"

#include <gtest/gtest.h>

namespace {

struct CommandsRig {
    dw::CommandLog log;
    dw::CommandExecutor executor{log};
    dw::DriveCommands commands{executor};
    devtest::ScriptedTransport* transport = nullptr;

    CommandsRig() {
        auto t = std::make_unique<devtest::ScriptedTransport>();
        transport = t.get();
        executor.select(std::move(t), {0, 0, 0});
    }
};

TEST(LyingAnswers, AFeatureBeyondTheDeclaredLengthIsNotPresent) {
    CommandsRig rig;
    rig.transport->fillIn = [](std::span<std::uint8_t> b) {
        if (b.size() < 16)
            return;
        b[3] = 4; // header only
        b[8] = 0x00;
        b[9] = 0x2A; // left over where a descriptor would be
        b[12] = 0x01;
    };
    ASSERT_EQ(rig.commands.getConfiguration(112, 0x002A), 1);
    const auto answer = dw::ConfigurationAnswer::parse(rig.commands.configurationData());
    EXPECT_EQ(answer.firstFeature, 0);
    EXPECT_EQ(answer.firstFeatureFlags, 0);
}

TEST(LyingAnswers, ShortTransfersLeaveZeros) {
    CommandsRig rig;
    rig.transport->answers = {dw::TransportOk{60}}; // 6 of 66 bytes came
    rig.transport->fillIn = [](std::span<std::uint8_t> b) {
        std::fill(b.begin(), b.end(), 0xFF);
        b[0] = 0;
        b[1] = 32;
    };
    ASSERT_EQ(rig.commands.readDiscInformation(66), 1);
    const auto info = rig.commands.discInformation();
    EXPECT_EQ(info.discStatus, 3);             // byte 2 came
    EXPECT_EQ(info.lastTrackInLastSession, 0); // byte 6 did not
}

TEST(LyingAnswers, CapabilityPageStopsAtTheModeDataLength) {
    CommandsRig rig;
    rig.transport->fillIn = [](std::span<std::uint8_t> b) {
        std::fill(b.begin(), b.end(), 0xFF);
        if (b.size() < 16)
            return;
        b[0] = 0;
        b[1] = 6 + 4; // the page's first four bytes only
        b[6] = 0;
        b[7] = 0;
        b[8] = 0x2A;
        b[9] = 0x1E;
    };
    dw::DriveCapabilities capabilities;
    ASSERT_EQ(capabilities.read(rig.commands), 1);
    EXPECT_EQ(capabilities.page()[2], 0xFF);
    EXPECT_EQ(capabilities.page()[3], 0xFF);
    EXPECT_EQ(capabilities.page()[4], 0x80); // not sent, but vendor page 30h answered
    EXPECT_EQ(capabilities.maxReadSpeed(), 0);
    EXPECT_EQ(capabilities.currentWriteSpeed(), 0);
}

} // namespace

#include "engine/device/WriteParametersPage.h"
#include "engine/device/MediaCode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dw::WriteParameters;
namespace media = dw::media;

// A MODE SENSE answer: header, an optional block descriptor and a page 05h whose every byte
// the drive filled with something, so that only what the engine sets survives.
std::vector<std::uint8_t> senseAnswer(bool blockDescriptor = false,
                                      std::uint8_t pageLength = 0x32) {
    const std::size_t start = blockDescriptor ? 16 : 8;
    std::vector<std::uint8_t> answer(512, 0);
    answer[1] = static_cast<std::uint8_t>(start - 2 + 2 + pageLength);
    answer[7] = blockDescriptor ? 8 : 0;
    answer[start] = 0x05;
    answer[start + 1] = pageLength;
    for (std::size_t i = 2; i < std::size_t{pageLength} + 2 && start + i < answer.size(); ++i)
        answer[start + i] = 0x77;
    return answer;
}

struct PageCase {
    const char* name;
    WriteParameters in;
    std::uint8_t b2, b3, b4, b5;
    std::uint32_t packet;
};

std::uint32_t packetOf(const std::vector<std::uint8_t>& list) {
    return (std::uint32_t{list[8 + 10]} << 24) | (list[8 + 11] << 16) | (list[8 + 12] << 8) |
           list[8 + 13];
}

TEST(WriteParametersPage, PageForEachKindOfDisc) {
    const PageCase cases[] = {
        // name, {testWrite, burnProof, multiSession, media, BUF}, bytes 2, 3, 4, 5, packet
        {"CD-R", {0, 1, 0, media::kCdR, true}, 0x41, 0x04, 0x08, 0, 0},
        {"CD-R multi-session", {0, 1, 1, media::kCdR, true}, 0x41, 0xC4, 0x08, 0, 0},
        {"CD-R test write keeps 00b", {1, 1, 1, media::kCdR, true}, 0x51, 0x04, 0x08, 0, 0},
        {"CD-RW without BUF", {0, 1, 0, media::kCdRw, false}, 0x01, 0x04, 0x08, 0, 0},
        {"CD-RW burn-proof off", {0, 0, 0, media::kCdRw, true}, 0x01, 0x04, 0x08, 0, 0},
        {"DDCD-R", {0, 0, 0, media::kDdcdR, false}, 0x02, 0x05, 0x08, 0, 0},
        {"DVD-R", {0, 1, 0, media::kDvdMinusR, true}, 0x60, 0xE5, 0x08, 16, 16},
        {"DVD-R test write", {1, 0, 0, media::kDvdMinusR, true}, 0x30, 0xE5, 0x08, 16, 16},
        {"DVD-RW sequential",
         {0, 1, 0, media::kDvdMinusRwSequential, true},
         0x60,
         0xC5,
         0x08,
         16,
         16},
        {"DVD-RW restricted",
         {0, 1, 1, media::kDvdMinusRwRestricted, true},
         0x60,
         0xC5,
         0x08,
         16,
         16},
        {"DVD-RW code 7", {0, 1, 0, media::kDvdMinusRw, true}, 0x40, 0x05, 0x08, 0, 0},
        {"DVD+RW", {0, 1, 0, media::kDvdPlusRw, true}, 0x62, 0x04, 0x08, 16, 0},
        {"DVD+R single session", {0, 1, 0, media::kDvdPlusR, true}, 0x62, 0x04, 0x08, 0, 0},
        {"DVD+R multi-session", {0, 1, 1, media::kDvdPlusR, true}, 0x62, 0xE4, 0x08, 16, 16},
        {"DVD+R DL leaves BUFE", {0, 1, 1, media::kDvdPlusRDl, true}, 0x22, 0xC4, 0x08, 0, 0},
        {"no disc", {0, 1, 0, media::kNone, true}, 0x41, 0x04, 0x08, 0, 0},
    };
    for (const auto& c : cases) {
        const auto list = dw::buildWriteParametersList(senseAnswer(), 512, c.in);
        ASSERT_EQ(list.size(), 8u + 0x32 + 2) << c.name;
        EXPECT_EQ(list[8], 0x05) << c.name;
        EXPECT_EQ(list[9], 0x32) << c.name;
        EXPECT_EQ(list[8 + 2], c.b2) << c.name;
        EXPECT_EQ(list[8 + 3], c.b3) << c.name;
        EXPECT_EQ(list[8 + 4], c.b4) << c.name;
        EXPECT_EQ(list[8 + 5], c.b5) << c.name;
        EXPECT_EQ(list[8 + 6], 0) << c.name;
        EXPECT_EQ(list[8 + 8], 0) << c.name;
        EXPECT_EQ(packetOf(list), c.packet) << c.name;
        EXPECT_EQ(list[8 + 14], 0) << c.name; // audio pause 150
        EXPECT_EQ(list[8 + 15], 150) << c.name;
        EXPECT_EQ(list[8 + 20], 0) << c.name; // the rest of the page is the engine's zeros
        EXPECT_EQ(list[1], senseAnswer()[1]) << c.name; // the header goes back unchanged
    }
}

TEST(WriteParametersPage, FindsThePageBehindABlockDescriptor) {
    const auto list =
        dw::buildWriteParametersList(senseAnswer(true), 512, {0, 0, 1, media::kCdR, false});
    ASSERT_EQ(list.size(), 16u + 0x32 + 2);
    EXPECT_EQ(list[16], 0x05);
    EXPECT_EQ(list[16 + 3], 0xC4);
    EXPECT_EQ(list[8], 0); // the block descriptor is sent back as it came
}

TEST(WriteParametersPage, ClampsTheDrivesPageLength) {
    // A page length of 255 would run past the 72-byte page: at most 70 bytes are used.
    auto list = dw::buildWriteParametersList(senseAnswer(false, 0xFF), 512, {0, 0, 0, 2, false});
    ASSERT_EQ(list.size(), 8u + 70 + 2);
    EXPECT_EQ(list[9], 70);

    // A page length beyond what the drive returned: only the returned bytes count.
    list = dw::buildWriteParametersList(senseAnswer(), 30, {0, 0, 0, 2, false});
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list[9], 20);

    // An answer too short to hold a page sends nothing.
    EXPECT_TRUE(dw::buildWriteParametersList(senseAnswer(), 9, {0, 0, 0, 2, false}).empty());
}

} // namespace

/*
 * Tests how sense data is normalised and looked up, and how SG_IO answers become transport
 * results. Sense in descriptor format is rearranged into the fixed layout, so key(), asc() and
 * ascq() read bytes 2, 12 and 13 either way. lookupSense maps these codes to a text and an action,
 * and interpretSgIo turns the ioctl's status fields into one of the transport result kinds.
 */
#include "engine/device/SenseTable.h"
#include "engine/device/SgIoOutcome.h"
#include "engine/device/SgIoTransport.h"
#include "engine/device/SpcCommands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace {

using dw::SenseAction;

TEST(SenseDecoding, DescriptorSenseIsReadInTheFixedLayout) {
    // In descriptor format the key, ASC and ASCQ sit in bytes 1 to 3; fromDevice moves them to
    // bytes 2, 12 and 13.
    const std::vector<std::uint8_t> descriptor{0x72, 0x05, 0x21, 0x02, 0, 0, 0, 0};
    const dw::SenseData sense = dw::SenseData::fromDevice(descriptor);
    EXPECT_EQ(sense.bytes()[2], 0x05);
    EXPECT_EQ(sense.bytes()[12], 0x21);
    EXPECT_EQ(sense.bytes()[13], 0x02);

    std::vector<std::uint8_t> fixed(18, 0);
    fixed[0] = 0xF0; // valid bit set
    fixed[2] = 0x62; // ILI and key 2
    fixed[12] = 0x3A;
    fixed[13] = 0x01;
    const dw::SenseData f = dw::SenseData::fromDevice(fixed);
    // key() ignores the flag bits of byte 2, so 0x62 gives key 2.
    EXPECT_EQ(f.key(), 2);
    EXPECT_EQ(f.asc(), 0x3A);
    EXPECT_EQ(f.ascq(), 0x01);
}

TEST(SenseDecoding, TableGivesTextAndAction) {
    struct Case {
        std::uint8_t key, asc, ascq;
        SenseAction action;
        const char* text;
    };
    // An ASCQ the table lacks falls back to the text of its ASC (04h/55h), an ASC it lacks falls
    // back to the text of the key (5/99h/99h), and an unknown key gives UNKNOWN SENSE.
    const Case cases[] = {
        {0x6, 0x28, 0x00, SenseAction::ReopenAndResend, "MEDIUM MAY HAVE CHANGED"},
        {0x2, 0x04, 0x08, SenseAction::Retry, "LONG WRITE IN PROGRESS"},
        {0x2, 0x04, 0x55, SenseAction::Retry, "LOGICAL UNIT NOT READY"},
        {0x6, 0x29, 0x03, SenseAction::Retry, "RESET"},
        {0x2, 0x3A, 0x00, SenseAction::Fail, "MEDIUM NOT PRESENT"},
        {0x5, 0x21, 0x02, SenseAction::Fail, "INVALID ADDRESS FOR WRITE"},
        {0x5, 0x30, 0x05, SenseAction::Fail, "INCOMPATIBLE FORMAT"},
        {0x5, 0x99, 0x99, SenseAction::Fail, "ILLEGAL REQUEST"},
        {0x1, 0x17, 0x01, SenseAction::GoOn, "RECOVERED ERROR"},
        {0x6, 0x3F, 0x01, SenseAction::Fail, "UNIT ATTENTION"},
        {0xD, 0x00, 0x00, SenseAction::Fail, "UNKNOWN SENSE"},
    };
    for (const auto& c : cases) {
        const auto& entry = dw::lookupSense(c.key, c.asc, c.ascq);
        EXPECT_EQ(entry.action, c.action) << c.text;
        // Texts are matched as substrings, so an entry may say more than the case lists.
        EXPECT_NE(std::string(entry.text).find(c.text), std::string::npos) << entry.text;
    }
    // describeSense puts the key and the two-digit hex ASC and ASCQ in brackets before the text.
    EXPECT_EQ(dw::describeSense(dw::SenseData::fromCodes(5, 0x24, 0)),
              "[5 24 00] INVALID FIELD IN CDB");
}

// Answers of the SG_IO ioctl as the kernel fills sg_io_hdr, and what the transport makes of them.
TEST(SenseDecoding, SgIoAnswersMapOntoTheTransportContract) {
    // This is fixed-format sense with additional length 10 at byte 7; the medium-changed sense
    // below is descriptor format and only four bytes long.
    const std::vector<std::uint8_t> illegal{0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x00};
    const std::vector<std::uint8_t> mediumChanged{0x72, 0x06, 0x28, 0x00};
    const std::vector<std::uint8_t> recovered{0x70, 0, 0x01, 0, 0, 0,    0,
                                              10,   0, 0,    0, 0, 0x17, 0x01};

    // A failing ioctl becomes a TransportFailure that carries its errno.
    dw::SgIoOutcome denied;
    denied.ioctlResult = -1;
    denied.error = EPERM;
    auto r = dw::interpretSgIo(denied);
    ASSERT_TRUE(std::holds_alternative<dw::TransportFailure>(r));
    EXPECT_EQ(std::get<dw::TransportFailure>(r).error, EPERM);

    dw::SgIoOutcome timedOut;
    timedOut.hostStatus = dw::kHostTimedOut;
    r = dw::interpretSgIo(timedOut);
    ASSERT_TRUE(std::holds_alternative<dw::TransportFailure>(r));
    EXPECT_EQ(std::get<dw::TransportFailure>(r).error, ETIMEDOUT);
    EXPECT_EQ(std::get<dw::TransportFailure>(r).hostStatus, dw::kHostTimedOut);

    // A driver timeout, like a host timeout, is reported as ETIMEDOUT.
    dw::SgIoOutcome driverTimeout;
    driverTimeout.driverStatus = dw::kDriverTimeout;
    EXPECT_EQ(std::get<dw::TransportFailure>(dw::interpretSgIo(driverTimeout)).error, ETIMEDOUT);

    dw::SgIoOutcome check;
    check.status = dw::kScsiStatusCheckCondition;
    check.driverStatus = dw::kDriverSense;
    check.sense = illegal;
    r = dw::interpretSgIo(check);
    ASSERT_TRUE(std::holds_alternative<dw::CheckCondition>(r));
    EXPECT_EQ(std::get<dw::CheckCondition>(r).sense.key(), 5);
    EXPECT_EQ(std::get<dw::CheckCondition>(r).sense.asc(), 0x24);

    // Descriptor-format sense under a check condition is decoded the same way, and its 6/28/00
    // asks for a reopen and resend.
    check.sense = mediumChanged;
    r = dw::interpretSgIo(check);
    ASSERT_TRUE(std::holds_alternative<dw::CheckCondition>(r));
    EXPECT_EQ(dw::lookupSense(std::get<dw::CheckCondition>(r).sense).action,
              SenseAction::ReopenAndResend);

    // A busy status without sense becomes a StatusFailure that holds that status.
    dw::SgIoOutcome busy;
    busy.status = dw::kScsiStatusBusy;
    r = dw::interpretSgIo(busy);
    ASSERT_TRUE(std::holds_alternative<dw::StatusFailure>(r));
    EXPECT_EQ(std::get<dw::StatusFailure>(r).scsiStatus, dw::kScsiStatusBusy);

    dw::SgIoOutcome shortRead;
    shortRead.residual = 100;
    r = dw::interpretSgIo(shortRead);
    ASSERT_TRUE(std::holds_alternative<dw::TransportOk>(r));
    EXPECT_EQ(std::get<dw::TransportOk>(r).residual, 100u);

    // Sense flagged by the driver under a good SCSI status still counts as success.
    dw::SgIoOutcome goodWithRecovery;
    goodWithRecovery.driverStatus = dw::kDriverSense;
    goodWithRecovery.sense = recovered;
    EXPECT_TRUE(std::holds_alternative<dw::TransportOk>(dw::interpretSgIo(goodWithRecovery)));
}

TEST(SenseDecoding, SgIoOnSomethingThatIsNotADriveFails) {
    // A path that cannot be opened gives no transport, while /dev/null opens but fails the SG_IO
    // ioctl with a nonzero errno.
    EXPECT_FALSE(dw::SgIoTransport::open("/nonexistent/sr0"));
    auto transport = dw::SgIoTransport::open("/dev/null");
    ASSERT_TRUE(transport);
    const dw::ScsiCommand tur = dw::spc::testUnitReady();
    const auto r = transport->execute(tur.cdb, tur.direction, {}, tur.timeout);
    ASSERT_TRUE(std::holds_alternative<dw::TransportFailure>(r));
    EXPECT_NE(std::get<dw::TransportFailure>(r).error, 0);
    EXPECT_TRUE(transport->reopen());
}

} // namespace

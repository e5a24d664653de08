/*
 * Maps a sense key, ASC and ASCQ to a text and a SenseAction by scanning one ordered table and
 * taking the first entry that matches, where -1 matches any value. Only this ordering makes the
 * most specific entry win: a key-only row placed above a specific row would hide it. describeSense
 * prefixes the matched text with the codes in hex.
 */
#include "SenseTable.h"

#include <cstdio>

namespace dw {

namespace {

using A = SenseAction;

// Ordered from the most to the least specific; the last entries catch a whole key.
constexpr SenseEntry kTable[] = {
    {0x2, 0x04, 0x01, "LOGICAL UNIT IS IN PROCESS OF BECOMING READY", A::Retry},
    {0x2, 0x04, 0x04, "LOGICAL UNIT NOT READY, FORMAT IN PROGRESS", A::Retry},
    {0x2, 0x04, 0x07, "LOGICAL UNIT NOT READY, OPERATION IN PROGRESS", A::Retry},
    {0x2, 0x04, 0x08, "LOGICAL UNIT NOT READY, LONG WRITE IN PROGRESS", A::Retry},
    {0x2, 0x04, -1, "LOGICAL UNIT NOT READY", A::Retry},
    {0x2, 0x3A, 0x01, "MEDIUM NOT PRESENT - TRAY CLOSED", A::Fail},
    {0x2, 0x3A, 0x02, "MEDIUM NOT PRESENT - TRAY OPEN", A::Fail},
    {0x2, 0x3A, -1, "MEDIUM NOT PRESENT", A::Fail},
    {0x3, 0x0C, 0x09, "WRITE ERROR - LOSS OF STREAMING", A::Fail},
    {0x3, 0x0C, -1, "WRITE ERROR", A::Fail},
    {0x3, 0x11, -1, "UNRECOVERED READ ERROR", A::Fail},
    {0x3, 0x72, -1, "SESSION FIXATION ERROR", A::Fail},
    {0x3, 0x73, -1, "CD CONTROL ERROR", A::Fail},
    {0x4, 0x44, 0x00, "INTERNAL TARGET FAILURE", A::Fail},
    {0x5, 0x20, 0x00, "INVALID COMMAND OPERATION CODE", A::Fail},
    {0x5, 0x21, 0x00, "LOGICAL BLOCK ADDRESS OUT OF RANGE", A::Fail},
    {0x5, 0x21, 0x02, "INVALID ADDRESS FOR WRITE", A::Fail},
    {0x5, 0x24, 0x00, "INVALID FIELD IN CDB", A::Fail},
    {0x5, 0x26, 0x00, "INVALID FIELD IN PARAMETER LIST", A::Fail},
    {0x5, 0x2C, 0x00, "COMMAND SEQUENCE ERROR", A::Fail},
    {0x5, 0x30, 0x02, "CANNOT READ MEDIUM - INCOMPATIBLE FORMAT", A::Fail},
    {0x5, 0x30, 0x05, "CANNOT WRITE MEDIUM - INCOMPATIBLE FORMAT", A::Fail},
    {0x5, 0x30, 0x06, "CANNOT FORMAT MEDIUM - INCOMPATIBLE MEDIUM", A::Fail},
    {0x5, 0x53, 0x02, "MEDIUM REMOVAL PREVENTED", A::Fail},
    {0x5, 0x64, 0x00, "ILLEGAL MODE FOR THIS TRACK", A::Fail},
    {0x6, 0x28, 0x00, "NOT READY TO READY CHANGE, MEDIUM MAY HAVE CHANGED", A::ReopenAndResend},
    {0x6, 0x29, -1, "POWER ON, RESET, OR BUS DEVICE RESET OCCURRED", A::Retry},
    {0x0, -1, -1, "NO SENSE", A::GoOn},
    {0x1, -1, -1, "RECOVERED ERROR", A::GoOn},
    {0x2, -1, -1, "NOT READY", A::Fail},
    {0x3, -1, -1, "MEDIUM ERROR", A::Fail},
    {0x4, -1, -1, "HARDWARE ERROR", A::Fail},
    {0x5, -1, -1, "ILLEGAL REQUEST", A::Fail},
    {0x6, -1, -1, "UNIT ATTENTION", A::Fail},
    {0x7, -1, -1, "DATA PROTECT", A::Fail},
    {0xB, -1, -1, "ABORTED COMMAND", A::Retry},
};

// Returned for keys with no table row (8h-Ah and Ch-Fh), so every lookup yields an entry.
constexpr SenseEntry kOther{0xF, -1, -1, "UNKNOWN SENSE", A::Fail};

} // namespace

const SenseEntry& lookupSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq) {
    for (const SenseEntry& e : kTable) {
        // The key is masked to four bits first. Worked example: key 2, ASC 04h, ASCQ 02h passes
        // the four exact 04h rows and stops at the 04h/any row, giving Retry. Key 2 with ASC 05h
        // falls through to the key-only NOT READY row, giving Fail.
        if (e.key == (key & 0x0F) && (e.asc < 0 || e.asc == asc) && (e.ascq < 0 || e.ascq == ascq))
            return e;
    }
    return kOther;
}

std::string describeSense(const SenseData& sense) {
    char codes[24];
    // The key is printed as one hex digit and ASC and ASCQ as two each, so key 2, ASC 3Ah, ASCQ
    // 01h gives "[2 3A 01] MEDIUM NOT PRESENT - TRAY CLOSED".
    std::snprintf(codes, sizeof codes, "[%X %02X %02X] ", sense.key(), sense.asc(), sense.ascq());
    return codes + std::string(lookupSense(sense).text);
}

} // namespace dw

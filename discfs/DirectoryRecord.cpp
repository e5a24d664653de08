/*
 * Decodes one directory record from a sector's bytes and turns its 7-byte recording time into
 * seconds since 1970 UTC. Before any field is read, it checks the length byte, the record's fit in
 * the sector and the identifier's fit in the record. Both-endian numbers come from their
 * little-endian half through readLe32. The identifier stays a view into the caller's bytes, so
 * those bytes must outlive the decoded record.
 */
#include "DirectoryRecord.h"

namespace discfs {

namespace {

std::uint32_t readLe32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(int year, int month, int day) {
    // January and February count as months 13 and 14 of the year before, so a leap day falls at
    // the end of the shifted year. For 1970-01-01 the year becomes 1969, era 4, yearOfEra 369,
    // dayOfYear 306 and dayOfEra 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    // Subtracting 399 first makes the division round toward minus infinity for negative years.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return std::int64_t{era} * 146097 + dayOfEra - 719468;
}

RecordingTime decodeTime(const std::uint8_t* at) {
    RecordingTime t;
    t.year = 1900 + at[0];
    t.month = at[1];
    t.day = at[2];
    t.hour = at[3];
    t.minute = at[4];
    t.second = at[5];
    t.utcOffsetQuarterHours = static_cast<std::int8_t>(at[6]);
    return t;
}

} // namespace

std::int64_t RecordingTime::utcSeconds() const {
    // The year is not range-checked. A zero month or day, the "not recorded" date, gives 0 here.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return 0;
    // Offsets run from -12 to +13 hours; anything else is taken as UTC.
    const int offset =
        utcOffsetQuarterHours >= -48 && utcOffsetQuarterHours <= 52 ? utcOffsetQuarterHours : 0;
    const std::int64_t local =
        daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // A positive offset lies east of UTC: 13:00 local with an offset of 4 (one hour) gives 12:00
    // UTC, 3600 seconds less.
    return local - std::int64_t{offset} * 15 * 60;
}

std::uint64_t DirectoryRecord::extentSectors() const {
    // Rounds the data up to whole 2048-byte sectors: 2049 bytes take 2 sectors, 0 bytes none. It
    // is widened first so that a length near 4 GiB plus 2047 cannot wrap.
    return extendedAttributeSectors + (std::uint64_t{dataLength} + 2047) / 2048;
}

bool DirectoryRecord::fitsVolume(std::uint32_t volumeSectors) const {
    // The 64-bit sum keeps an extent near sector 2^32 from wrapping. Equality passes because the
    // last sector is then volumeSectors - 1.
    return std::uint64_t{extent} + extentSectors() <= volumeSectors;
}

DecodedRecord decodeDirectoryRecord(std::span<const std::uint8_t> sector, std::size_t offset) {
    DecodedRecord out;
    // Both an offset at or past the end and a zero length byte leave the default EndOfSector.
    if (offset >= sector.size() || sector[offset] == 0)
        return out; // EndOfSector
    const std::uint8_t* at = sector.data() + offset;
    const std::size_t length = at[0];
    if (length < kMinRecordLength) {
        out.check = RecordCheck::TooShort;
        return out;
    }
    // Written as a subtraction, which cannot underflow once offset < size is known.
    if (length > sector.size() - offset) {
        out.check = RecordCheck::PastSectorEnd;
        return out;
    }
    const std::size_t identifierLength = at[32];
    // The identifier starts at byte 33, so 33 + its length may reach the record length but not
    // pass it.
    if (identifierLength == 0 || 33 + identifierLength > length) {
        out.check = RecordCheck::IdentifierOutside;
        return out;
    }
    DirectoryRecord& r = out.record;
    r.length = static_cast<std::uint8_t>(length);
    r.extendedAttributeSectors = at[1];
    // Both-endian fields: the little-endian half, as other readers take it.
    r.extent = readLe32(at + 2);
    r.dataLength = readLe32(at + 10);
    r.recorded = decodeTime(at + 18);
    r.flags = at[25];
    r.fileUnitSize = at[26];
    r.interleaveGap = at[27];
    // A view into `sector`, valid only as long as those bytes are.
    r.identifier = sector.subspan(offset + 33, identifierLength);
    out.check = RecordCheck::Ok;
    return out;
}

const char* recordCheckText(RecordCheck check) {
    switch (check) {
    case RecordCheck::Ok:
        return "valid";
    case RecordCheck::EndOfSector:
        return "end of sector";
    case RecordCheck::TooShort:
        return "a directory record shorter than 34 bytes";
    case RecordCheck::PastSectorEnd:
        return "a directory record past its sector's end";
    case RecordCheck::IdentifierOutside:
        return "a directory record's name outside the record";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

} // namespace discfs

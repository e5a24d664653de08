/*
 * Checks a growable byte block against a 40 MiB reference string: it is filled in 777-byte appends
 * from a 1000-byte reserve, released from the front, appended to again and cleared.
 */
#include "core/files/MappedBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Repeats a 23-letter cycle, so index 25 holds 'c' and any misplaced chunk shows up as a mismatch.
std::string pattern(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

// The block grows past what was reserved (its pages move, the bytes stay), and bytes after a
// release stay as they were.
TEST(MappedBytes, GrowsPastItsReserveAndReleasesOnlyTheFront) {
    // 40 << 20 is 41,943,040 bytes, which at 777 per append makes 53,980 full chunks and a last
    // one of 580 that the min clamps.
    const std::string text = pattern(std::size_t{40} << 20);
    core::MappedBytes bytes;
    bytes.reserve(1000);
    for (std::size_t at = 0; at < text.size(); at += 777)
        bytes.append(text.data() + at, std::min<std::size_t>(777, text.size() - at));
    ASSERT_EQ(bytes.size(), text.size());
    EXPECT_EQ(std::string(bytes.data(), bytes.size()), text);

    // Offset 20,971,643 lies mid-block, so size() must still report the full length and only the
    // bytes from kept on are compared.
    const std::size_t kept = (std::size_t{20} << 20) + 123;
    bytes.releaseBefore(kept);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(std::string(bytes.data() + kept, bytes.size() - kept), text.substr(kept));
    bytes.append("tail", 4);
    EXPECT_EQ(std::string(bytes.data() + text.size(), 4), "tail");

    bytes.clear();
    EXPECT_EQ(bytes.size(), 0U);
    bytes.append("again", 5);
    EXPECT_EQ(std::string(bytes.data(), bytes.size()), "again");
}

} // namespace

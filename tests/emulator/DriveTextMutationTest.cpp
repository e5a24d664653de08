// Bounded random mutation of the emulated drive folder's texts, the libFuzzer target's seeds
// (the first byte chooses the text): words, numbers and line ends are changed at random, and
// whatever a parser accepts writes a text that parses to the same value and writes itself
// again (DriveTextPromises.h).

#include "DriveTextPromises.h"

#include "tests/support/ByteMutator.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/MutationRounds.h"

#include <gtest/gtest.h>

namespace {

TEST(DriveTextMutation, SeedsKeepTheirRoundTrip) {
    testsupport::ByteMutator mutator(
        20240614, {' ', '\n', '\r', '\t', '0', 'f', '-', '\0'},
        {"4294967296", "99999999999", " busy", "\n\n", "track 1 1 0 0 0 0\n"});
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("emulator/fuzz/seeds")) {
        SCOPED_TRACE(name);
        const std::string_view text = std::string_view(bytes).substr(1);
        EXPECT_EQ(emutest::brokenTextPromise(bytes[0], text), "");
        const int rounds = testsupport::mutationRounds(400);
        for (int i = 0; i < rounds && !::testing::Test::HasFailure(); ++i) {
            const std::string mutated = mutator.mutate(std::string(text));
            EXPECT_EQ(emutest::brokenTextPromise(bytes[0], mutated), "") << "round " << i;
        }
    }
}

} // namespace

#pragma once
// How many rounds a mutation test runs. The normal run keeps each test's own small count; the
// fuzz stage of scripts/test sets SUITE_FUZZ_FACTOR (a whole number) to run every one that
// many times longer, continuing the same seeded sequence, so a failure comes back the same.

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace testsupport {

inline int mutationRounds(int normalRounds) {
    const char* factorText = std::getenv("SUITE_FUZZ_FACTOR");
    if (!factorText || !*factorText)
        return normalRounds;
    char* end = nullptr;
    const long factor = std::strtol(factorText, &end, 10);
    if (*end != '\0' || factor < 1 || factor > std::numeric_limits<int>::max() / normalRounds)
        throw std::invalid_argument("SUITE_FUZZ_FACTOR is not a whole number from 1 up: " +
                                    std::string(factorText));
    return normalRounds * static_cast<int>(factor);
}

} // namespace testsupport

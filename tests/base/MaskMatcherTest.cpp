#include "base/MaskMatcher.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

TEST(MaskMatcher, WindowsSearchRules) {
    const MaskCase cases[] = {
        {"readme.txt", "*.txt", true},
        {"README.TXT", "*.txt", true},
        {"readme.txt.bak", "*.txt", false},
        {"readme", "*.*", true}, // dot-less names match "*.*"
        {"readme", "*", true},
        {".hidden", "*.*", true},
        {"readme", "readme.*", true}, // a trailing ".*" allows no extension
        {"readme.md", "readme.*", true},
        {"readme2", "readme.*", false},
        {"a.b.c", "*.c", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abbbc", "a*c", true},
        {"abbbd", "a*c", false},
        {"x", "", false},
        {"", "*", true},
        {"Grüße.txt", "GRÜSSE.TXT", false},
        {"Grüße.txt", "GRÜßE.TXT", true}, // non-ASCII letters fold too
        {"日本語.txt", "??.txt", false},
        {"日本語.txt", "???.txt", true}, // `?` is one character, not one byte
        {"ΑΒΓ.doc", "αβγ.*", true},
        {"file[1].txt", "file[1].*", true}, // no bracket classes
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
        {"a*b", "a*", true}, // a "*" in the name is an ordinary character
        {"a*b", "*b", true},
        {"a*b", "a*c", false},
        {"x?y.txt", "x*.txt", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::matchesMask(c.name, c.mask), c.matches)
            << "name '" << c.name << "' mask '" << c.mask << "'";
}

} // namespace

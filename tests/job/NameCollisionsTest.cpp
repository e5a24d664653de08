// The planner's name check over the rows of a plan: names that the readers of a disc take for
// one (letter case ignored, trailing dots dropped, the engine's dot rule among them) are made
// unique, the later one taking a "~n" name and keeping its own as Origin Name, with the rows
// inside a renamed folder following; names the readers tell apart stay as they are.

#include "job/plan/NameCollisions.h"
#include "job/testing/RecordingProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace jobtest {
namespace {

using job::PlanRow;
using job::PlanRowType;

// A name ending in "\" stands for a folder row, any other for a file row.
std::vector<PlanRow> rowsNamed(const std::vector<std::string>& names) {
    std::vector<PlanRow> rows;
    for (const std::string& name : names) {
        PlanRow& row = rows.emplace_back();
        row.name = name;
        row.type = name.ends_with('\\') ? PlanRowType::Folder : PlanRowType::File;
    }
    return rows;
}

TEST(NameCollisions, NamesTheReadersTakeForOneAreMadeUnique) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        // Each row's name and Origin Name after the check.
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"a file and the same name with a trailing dot",
         {"D\\", "D\\x.txt", "D\\x.txt."},
         {{"D\\", ""}, {"D\\x.txt", ""}, {"D\\x.txt~2.", "D\\x.txt."}}},
        {"a folder and the same name with a trailing dot, and what lies inside",
         {"D\\", "D\\F\\", "D\\F\\a.txt", "D\\F.\\", "D\\F.\\a.txt", "D\\F.\\G\\", "D\\F.\\G\\b"},
         {{"D\\", ""},
          {"D\\F\\", ""},
          {"D\\F\\a.txt", ""},
          {"D\\F.~2\\", "D\\F.\\"},
          {"D\\F.~2\\a.txt", "D\\F.\\a.txt"},
          {"D\\F.~2\\G\\", "D\\F.\\G\\"},
          {"D\\F.~2\\G\\b", "D\\F.\\G\\b"}}},
        {"a file without a dot, written with the dot rule's, beside one with two",
         {"z", "z.."},
         {{"z", ""}, {"z.~2.", "z.."}}},
        {"letter case and trailing dots together",
         {"README.TXT", "readme.txt..", "Readme.Txt"},
         {{"README.TXT", ""}, {"readme.txt.~2.", "readme.txt.."}, {"Readme~2.Txt", "Readme.Txt"}}},
        {"a file and a folder of one name with the dot rule's dot",
         {"Makefile", "MAKEFILE.\\", "MAKEFILE.\\x"},
         {{"Makefile", ""}, {"MAKEFILE.~2\\", "MAKEFILE.\\"}, {"MAKEFILE.~2\\x", "MAKEFILE.\\x"}}},
        {"a reserved name of the root with a trailing dot",
         {"INDEX.ZIP.", "D\\INDEX.ZIP."},
         {{"INDEX.ZIP~2.", "INDEX.ZIP."}, {"D\\INDEX.ZIP.", ""}}},
        {"names the readers tell apart",
         {"x.txt", "x.tx", "x.txt.y", ".x.txt", "x..txt", "a\\", "a\\z", "b\\", "b\\z.", "...",
          "F.\\", "F.G\\"},
         {{"x.txt", ""},
          {"x.tx", ""},
          {"x.txt.y", ""},
          {".x.txt", ""},
          {"x..txt", ""},
          {"a\\", ""},
          {"a\\z", ""},
          {"b\\", ""},
          {"b\\z.", ""},
          {"...", ""},
          {"F.\\", ""},
          {"F.G\\", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PlanRow> rows = rowsNamed(c.names);
        job::RecordingProgress progress;
        job::NameCollisions::resolve(rows, {"INDEX.ZIP"}, progress);
        std::vector<std::pair<std::string, std::string>> names;
        for (const PlanRow& row : rows)
            names.emplace_back(row.name, row.originName);
        EXPECT_EQ(names, c.expected);
    }
}

} // namespace
} // namespace jobtest

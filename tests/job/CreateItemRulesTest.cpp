// The create-item dialog's rules: when OK is enabled, the name and path tests in their
// order, and the path kept.

#include "JobTestFixture.h"

#include "job/CreateItemRules.h"

namespace job {
namespace {

// Trailing slashes are removed, but a path made only of slashes keeps one. An empty path stays
// empty.
TEST(CreateItemRules, TrailingSeparatorsGoButTheRootStays) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data///", "/data"}, {"/", "/"}, {"//", "/"}, {"/data", "/data"}, {"", ""}};
    for (const auto& [given, kept] : cases)
        EXPECT_EQ(trimSourcePath(QString::fromUtf8(given)), QString::fromUtf8(kept)) << given;
}

// Spaces around the path are ignored, and a path made only of slashes counts as the root. A
// relative path such as "ab" still enables OK; checkCreateItem judges its format when OK is
// pressed.
TEST(CreateItemRules, OkNeedsANameAndAPathLongerThanTheRoot) {
    struct Case {
        const char* name;
        const char* path;
        bool enabled;
    };
    const Case cases[] = {
        {"data", "/data", true}, {"data", " / ", false}, {"data", "///", false},
        {"data", "/d", true},    {"  ", "/data", false}, {"data", "", false},
        {"data", "ab", true}, // the path tests come with OK
    };
    for (const Case& c : cases)
        EXPECT_EQ(canCreateItem(QString::fromUtf8(c.name), QString::fromUtf8(c.path)), c.enabled)
            << c.name << " | " << c.path;
}

// Each test starts with one folder item named Photos in the job, for the duplicate case to clash
// with.
class CreateItemCheckTest : public JobTest {
public:
    CreateItemCheckTest() {
        contentsCommands.appendCreatedItem(ItemKind::Folder, QStringLiteral("Photos"),
                                           QStringLiteral("/home/photos"));
    }
};

// The name is trimmed and compared without case, so " photos " clashes with Photos before any path
// test is made.
TEST_F(CreateItemCheckTest, NamesAndPathsAreTestedInOrder) {
    const QString invalid = QStringLiteral("Invalid path format.");
    const QString trailing = QStringLiteral(
        "Invalid file path format. There should be no ' \\ ' at the end of the path.");
    const QString noName =
        QStringLiteral("Invalid file path. Please add original file name to the path.");
    struct Case {
        ItemKind kind;
        const char* name;
        const char* path;
        QString message; // "" for none
    };
    const std::vector<Case> cases = {
        {ItemKind::Folder, " photos ", "/data",
         QStringLiteral("Item name duplicated with "
                        "existing item.")},
        {ItemKind::File, "notes", "/data/NOTES", QString()},
        {ItemKind::File, "notes.txt", "/data/NOTES", noName},
        {ItemKind::File, "notes.txt", "/data/notes.txt", QString()},
        {ItemKind::File, "notes", "data/notes", invalid},
        {ItemKind::File, "notes", "/data/", trailing},
        {ItemKind::Folder, "data", "/data///", QString()},
        {ItemKind::Folder, "data", "  /data  ", QString()},
    };
    for (const Case& c : cases) {
        const std::optional<CreateItemError> error = checkCreateItem(
            c.kind, QString::fromUtf8(c.name), QString::fromUtf8(c.path), job.contents());
        EXPECT_EQ(error ? error->text : QString(), c.message) << c.name << " | " << c.path;
        // The title follows the box the error sends focus to: "Name Error" for the name box and
        // "Path Error" otherwise.
        if (error) {
            EXPECT_EQ(error->title, error->focus == CreateItemError::Box::Name
                                        ? QStringLiteral("Name Error")
                                        : QStringLiteral("Path Error"));
        }
    }
}

} // namespace
} // namespace job

/*
 * Pins the path helpers for two separator styles: kDiscPath splits only on backslashes and
 * kNativePath only on forward slashes. Each table pairs an input with what fileNamePart,
 * parentFolder, extensionPart, stripExtension or pathDepth must return. Every failure streams its
 * input so the failing row can be found.
 */
#include "core/texts/PathParts.h"
#include "core/testing/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using core::kDiscPath;
using core::kNativePath;

struct Case {
    const char* path;
    const char* expected;
};

TEST(DiscPath, FileNamePartAndParentFolder) {
    // A path ending in a backslash comes back whole instead of as an empty name, and forward
    // slashes are not separators in this style.
    const Case names[] = {{"C:\\Data\\", "C:\\Data\\"},
                          {"report.txt", "report.txt"},
                          {"Photos\\2023\\a.jpg", "a.jpg"},
                          {"\\", "\\"},
                          {"", ""},
                          {"a/b", "a/b"}};
    for (const Case& c : names)
        EXPECT_EQ(kDiscPath.fileNamePart(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
            << c.path;

    // A backslash only at the very start, or none at all, leaves the path as it is, while one
    // trailing backslash is dropped, so "Photos\\" gives "Photos".
    const Case parents[] = {{"Photos\\2023\\a.jpg", "Photos\\2023"},
                            {"C:\\Data", "C:"},
                            {"\\top", "\\top"},
                            {"plain", "plain"},
                            {"Photos\\", "Photos"},
                            {"a/b/c", "a/b/c"}};
    for (const Case& c : parents)
        EXPECT_EQ(kDiscPath.parentFolder(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
            << c.path;
}

TEST(DiscPath, ExtensionsAndDepth) {
    // The extension runs from the last dot of the whole string, even a dot in a folder name, so
    // "C:\\old.dir\\readme" yields ".dir\\readme".
    const Case extensions[] = {{"C:\\old.dir\\readme", ".dir\\readme"},
                               {"archive.tar.gz", ".gz"},
                               {"noext", ""},
                               {".profile", ".profile"},
                               {"trailing.", "."}};
    for (const Case& c : extensions)
        EXPECT_EQ(kDiscPath.extensionPart(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
            << c.path;

    // A dot at index 0 is not cut, so ".profile" stays whole, while "a.b\\c" is cut at its only
    // dot.
    const Case stripped[] = {{"archive.tar.gz", "archive.tar"},
                             {".profile", ".profile"},
                             {"noext", "noext"},
                             {"a.b\\c", "a"}};
    for (const Case& c : stripped)
        EXPECT_EQ(kDiscPath.stripExtension(QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.expected))
            << c.path;

    // The cases fit one rule: -1 with no separator, otherwise the separators counted after
    // dropping a trailing one, so "C:\\Data\\" counts as "C:\\Data" and gives 1.
    const std::pair<const char*, int> depths[] = {
        {"notes.txt", -1},          {"C:\\", 0},     {"C:\\Data", 1},      {"C:\\Data\\", 1},
        {"C:\\Data\\x", 2},         {"Photos\\", 0}, {"Photos\\a.jpg", 1}, {"Photos\\2001\\", 1},
        {"Photos\\2001\\b.jpg", 2}, {"a/b/c", -1}};
    for (const auto& [path, depth] : depths)
        EXPECT_EQ(kDiscPath.pathDepth(QString::fromUtf8(path)), depth) << path;
}

TEST(NativePath, SplitsOnSlashesOnly) {
    // A backslash is an ordinary character of a Linux file name.
    EXPECT_EQ(kNativePath.fileNamePart(QStringLiteral("/home/u/a\\b.txt")),
              QStringLiteral("a\\b.txt"));
    EXPECT_EQ(kNativePath.fileNamePart(QStringLiteral("/home/u/")), QStringLiteral("/home/u/"));
    EXPECT_EQ(kNativePath.parentFolder(QStringLiteral("/home/u/a\\b.txt")),
              QStringLiteral("/home/u"));
    // Unlike the backslash style, a root separator is kept as the parent, so "/file.txt" gives "/"
    // and "/" stays "/".
    EXPECT_EQ(kNativePath.parentFolder(QStringLiteral("/file.txt")), QStringLiteral("/"));
    EXPECT_EQ(kNativePath.parentFolder(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(kNativePath.parentFolder(QStringLiteral("relative")), QStringLiteral("relative"));
    EXPECT_EQ(kNativePath.pathDepth(QStringLiteral("/")), 0);
    EXPECT_EQ(kNativePath.pathDepth(QStringLiteral("/home")), 1);
    EXPECT_EQ(kNativePath.pathDepth(QStringLiteral("/home/")), 1);
    EXPECT_EQ(kNativePath.pathDepth(QStringLiteral("a\\b\\c")), -1);
    EXPECT_EQ(kNativePath.extensionPart(QStringLiteral("/x/movie.iso")), QStringLiteral(".iso"));
}

} // namespace

// The engine's file-error log as the burn reads it: the source paths of the lines written
// since a given length, a path kept whole with its blanks and tabs.

#include "drives/FileErrorLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(FileErrorLog, OnlyTheLinesOfThisBurnAreRead) {
    testsupport::TempDir dir;
    const QString log = QString::fromStdString((dir / "ErrorLog.txt").string());
    EXPECT_EQ(drives::fileErrorLogLength(log), 0);
    EXPECT_FALSE(drives::readFileErrorLog(log, 0)) << "no log";

    std::ofstream(dir / "ErrorLog.txt") << "13\t/home/u/older.txt\n";
    const qint64 before = drives::fileErrorLogLength(log);
    EXPECT_EQ(before, 21);
    std::ofstream(dir / "ErrorLog.txt", std::ios::app)
        << "13\t/home/u/a file \n5\t/home/u/tab\there.txt\n61\t/home/u/last";
    const auto sources = drives::readFileErrorLog(log, before);
    ASSERT_TRUE(sources);
    EXPECT_EQ(*sources,
              (std::set<std::string>{"/home/u/a file ", "/home/u/tab\there.txt", "/home/u/last"}));
    EXPECT_EQ(drives::readFileErrorLog(log, 0)->count("/home/u/older.txt"), 1u);
}

} // namespace

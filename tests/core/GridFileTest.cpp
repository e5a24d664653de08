#include "core/GridFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

core::GridData sampleGrid() {
    core::GridData grid;
    grid.kind = QStringLiteral("job");
    grid.columns = 3;
    grid.hiddenColumns = {false, true, false};
    core::GridRow meta;
    meta.cells = {QStringLiteral("VORKAN2.0"), QStringLiteral("Weekly\tjob\r\n"), QString()};
    grid.rows.append(meta);
    core::GridRow item;
    item.cells = {QStringLiteral("日本語\\ファイル"), QStringLiteral("/home/u/a \"quoted\""),
                  QStringLiteral("1")};
    item.checks = {core::CellCheck::None, core::CellCheck::Unchecked, core::CellCheck::Checked};
    item.hidden = true;
    grid.rows.append(item);
    return grid;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(GridFile, RoundTripKeepsEveryCellCheckAndHiddenFlag) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.jbf"));
    const core::GridData grid = sampleGrid();
    ASSERT_TRUE(core::GridFile::save(path, grid));

    const auto loaded = core::GridFile::load(path, QStringLiteral("job"));
    ASSERT_EQ(loaded.status, core::GridLoadStatus::Loaded) << loaded.error.toStdString();
    EXPECT_EQ(loaded.data.columns, 3);
    EXPECT_EQ(loaded.data.hiddenColumns, grid.hiddenColumns);
    ASSERT_EQ(loaded.data.rows.size(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(loaded.data.rows[r].cells, grid.rows[r].cells);
        EXPECT_EQ(loaded.data.rows[r].checks, grid.rows[r].checks);
        EXPECT_EQ(loaded.data.rows[r].hidden, grid.rows[r].hidden);
    }
}

TEST(GridFile, MissingDamagedAndForeignFilesAreTold) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.dat"));
    EXPECT_EQ(core::GridFile::load(path, QStringLiteral("job")).status,
              core::GridLoadStatus::Missing);

    ASSERT_TRUE(core::GridFile::save(path, sampleGrid()));
    EXPECT_EQ(core::GridFile::load(path, QStringLiteral("disclog")).status,
              core::GridLoadStatus::Damaged); // another kind of grid

    const QByteArray damagedFiles[] = {
        "",
        "not json at all",
        "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":2,\"rows\":[",
        "{\"format\":\"VORKAN2-grid\",\"version\":9,\"kind\":\"job\",\"columns\":2,\"rows\":[]}",
        "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":1,"
        "\"rows\":[{\"cells\":[\"a\",\"b\"]}]}",
        "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":1,"
        "\"rows\":[{\"cells\":[7]}]}",
        "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":1,"
        "\"rows\":[{\"cells\":[\"a\"],\"checks\":[3]}]}",
    };
    for (const QByteArray& bytes : damagedFiles) {
        writeBytes(path, bytes);
        const auto result = core::GridFile::load(path, QStringLiteral("job"));
        EXPECT_EQ(result.status, core::GridLoadStatus::Damaged) << bytes.constData();
        EXPECT_FALSE(result.error.isEmpty());
    }

    // A FIFO (no writer would ever come) and a device that never ends are not read.
    const QString fifo = dir.filePath(QStringLiteral("fifo.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& other : {fifo, QStringLiteral("/dev/zero")})
        EXPECT_EQ(core::GridFile::load(other, QStringLiteral("job")).status,
                  core::GridLoadStatus::Damaged)
            << other.toStdString();
}

TEST(GridFile, ShortRowsArePaddedToTheColumnCount) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.dat"));
    writeBytes(path, "{\"format\":\"VORKAN2-grid\",\"version\":1,\"kind\":\"job\",\"columns\":3,"
                     "\"rows\":[{\"cells\":[\"a\"]}]}");
    const auto result = core::GridFile::load(path, QStringLiteral("job"));
    ASSERT_EQ(result.status, core::GridLoadStatus::Loaded);
    EXPECT_EQ(result.data.rows[0].cells, (QList<QString>{"a", "", ""}));
}

TEST(GridFile, FailedSaveLeavesTheOldFileAndSetAsideKeepsItsBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.dat"));
    ASSERT_TRUE(core::GridFile::save(path, sampleGrid()));
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    core::GridData tooWide = sampleGrid();
    tooWide.rows[1].cells.append(QStringLiteral("extra"));
    EXPECT_FALSE(core::GridFile::save(path, tooWide));
    // A folder in the way makes the rename step fail.
    EXPECT_FALSE(core::GridFile::save(dir.path(), sampleGrid()));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
    original.close();

    const QString aside = core::GridFile::setAside(path);
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    QFile moved(aside);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), before);
}

} // namespace

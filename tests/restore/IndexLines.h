#pragma once
// Backup index texts for the restore tests, written line by line as the backup's index
// writer lays them out: a header line, then folders, files and split files with their
// pieces, ten TAB-separated fields each.

#include "core/testing/QtPrinters.h"
#include "restore/IndexTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace restoretest {

inline const QString kStamp = QStringLiteral("20070315140509");

struct Header {
    QString jobName = QStringLiteral("Photos");
    std::int64_t files = 0;
    std::int64_t bytes = 0;
    QString time = kStamp;
    std::int64_t splitFiles = 0;
    std::int64_t pieces = 0;
    std::int64_t entries = 0;
    QString discs = QStringLiteral("1");
};

class IndexLines {
public:
    explicit IndexLines(const Header& header = {});

    // Names on disc as the index holds them: "Photos\" for a folder, "Photos\a.jpg".
    IndexLines& folder(const QString& name, int disc = 1);
    IndexLines& file(const QString& name, std::int64_t size, int disc = 1,
                     const QString& origin = QString(), const QString& modified = kStamp);
    // A folder for each name ending in "\", a file of one byte for each other name.
    IndexLines& entries(const QStringList& names);
    // A split file ("Photos\big.iso\") and one piece line per disc in pieceDiscs.
    IndexLines& split(const QString& name, std::int64_t size, const std::vector<int>& pieceDiscs);
    // Any line, field by field.
    IndexLines& line(const QStringList& fields);

    const QStringList& lines() const { return lines_; }
    // The index text as the writer writes it: every line ended by CR LF.
    std::string text() const;
    restore::IndexTable table() const;
    // Fills the table as the index search does.
    void fill(restore::IndexTable& table) const;

private:
    QStringList lines_;
};

} // namespace restoretest

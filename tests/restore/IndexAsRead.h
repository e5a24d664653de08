#pragma once
// A backup index read as the restore page reads it (IndexReading::loadIndexText): each line as
// read, UTF-8, goes to an index table that makes the restore tree's rows from the entry lines as
// they come (IndexTable::makeTreeRowsAsRead), the first left out when it is the installer's.
// The lines are kept as well, for the promises (IndexPromises.h).

#include "restore/BackupIndexFile.h"
#include "restore/IndexTable.h"
#include "restore/RestoreTreeBuilder.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace restoretest {

class IndexAsRead {
public:
    explicit IndexAsRead(const QString& installerName) : installerName_(installerName) {
        table.makeTreeRowsAsRead(installerName);
    }

    // What a load hands the text to, as the page's.
    restore::IndexTextTarget target() {
        return {[this](std::int64_t bytes) { table.reserveText(bytes); },
                [this](QByteArrayView line, const restore::IndexLineBytes& fields) {
                    lines.emplace_back(line.toByteArray());
                    table.appendLine(line, fields);
                },
                {}};
    }

    // The tree of the lines read, once the text has ended.
    restore::BuiltTree buildTree() { return restore::buildTreeRows(table, installerName_); }

    std::vector<QByteArray> lines;
    restore::IndexTable table;

private:
    QString installerName_;
};

} // namespace restoretest

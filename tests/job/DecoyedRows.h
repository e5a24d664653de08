#pragma once
// Job rows whose sources are no full path of this machine, as a job file from another machine
// or one edited by hand holds them, each with a decoy: a file or folder of the working folder
// that the text would name if it were read against the working folder. "E:/x.txt" is a place
// on the disc in drive E (its decoy is "x.txt" in a folder "E:"); the others name no place.

#include "job/ContentsRow.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <stdexcept>
#include <vector>

namespace jobtest {

struct DecoyedRow {
    job::ItemKind kind;
    QString name;   // on disc
    QString source; // as the job file holds it
    QString decoy;  // what the source would name in the working folder, relative to it
    bool onDisc;    // a place on a disc; else the text names no place
};

inline const std::vector<DecoyedRow>& decoyedRows() {
    static const std::vector<DecoyedRow> rows = {
        {job::ItemKind::File, QStringLiteral("x.txt"), QStringLiteral("E:/x.txt"),
         QStringLiteral("E:/x.txt"), true},
        {job::ItemKind::File, QStringLiteral("ex.txt"), QStringLiteral("E:x.txt"),
         QStringLiteral("E:x.txt"), false},
        {job::ItemKind::File, QStringLiteral("plain.txt"), QStringLiteral("x.txt"),
         QStringLiteral("x.txt"), false},
        {job::ItemKind::File, QStringLiteral("sub.txt"), QStringLiteral("sub/x.txt"),
         QStringLiteral("sub/x.txt"), false},
        {job::ItemKind::File, QStringLiteral("dot.txt"), QStringLiteral("./x.txt"),
         QStringLiteral("x.txt"), false},
        {job::ItemKind::File, QStringLiteral("share.txt"),
         QStringLiteral("\\\\server\\share\\x.txt"), QStringLiteral("\\\\server\\share\\x.txt"),
         false},
        {job::ItemKind::Folder, QStringLiteral("sub"), QStringLiteral("sub"), QStringLiteral("sub"),
         false},
        {job::ItemKind::Folder, QStringLiteral("empty"), QString(), QStringLiteral("."), false},
    };
    return rows;
}

// Makes every decoy below `folder`: each file holds "decoy" and the relative name it stands
// at, so that any of them reaching a plan or a disc is seen.
inline void makeDecoys(const QString& folder) {
    for (const DecoyedRow& row : decoyedRows()) {
        if (row.decoy == QStringLiteral(".") || row.kind == job::ItemKind::Folder)
            continue; // the working folder itself, or a folder that holds a decoy file
        const QString path = folder + u'/' + row.decoy;
        QDir().mkpath(path.section(u'/', 0, -2));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot make the decoy " + path.toStdString());
        file.write("decoy " + row.decoy.toUtf8());
    }
}

} // namespace jobtest

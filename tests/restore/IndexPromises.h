#pragma once
// What the restore promises about a backup index it accepted, checked the same way by the
// mutation tests and the libFuzzer targets, on the lines as read (UTF-8 bytes):
// - the lines: the "VORKAN" header with 1 to 100 discs, ten fields at most, every line UTF-8,
//   every number field decimal digits only (empty only where the writer leaves a zero out),
//   entry names that stay below the target folder, sizes and discs within their bounds, and
//   every split file followed by exactly its pieces;
// - the tree built from them: every folder, file or split-file row has a non-empty target
//   below the target folder without an empty, "." or ".." part, in both restore modes, and
//   its parent folder stands before it. (An index that leaves out a folder's line puts its
//   entries below the folder before; their targets still come from their own names.)
// - the rows carry the names of their lines as written: each row's Name on Disc and Origin
//   Name are its line's bytes.

#include "restore/IndexContentCheck.h"
#include "restore/IndexEntryNames.h"
#include "restore/IndexTable.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreTreeBuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace restoretest {

inline const QString kPromiseTarget = QStringLiteral("/restore target/");

// The bytes decode as UTF-8 without an error.
inline bool isUtf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

// Decimal digits and nothing else; empty only when `mayBeEmpty`.
inline bool isDigitsOnly(QByteArrayView field, bool mayBeEmpty) {
    if (field.isEmpty())
        return mayBeEmpty;
    return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The first broken promise of the lines of an accepted index, "" when they keep them all.
inline QString brokenIndexPromise(const std::vector<QByteArray>& lines) {
    if (lines.empty() || !lines[0].startsWith("VORKAN"))
        return QStringLiteral("no header line");
    const std::int64_t discs =
        restore::leadingNumber64(restore::splitIndexLine(lines[0]).fields[restore::kFieldDisc]);
    if (discs < 1 || discs > 100)
        return QStringLiteral("a header of %1 discs").arg(discs);
    std::int64_t piecesToCome = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const restore::IndexLineBytes line = restore::splitIndexLine(lines[i]);
        const auto& fields = line.fields;
        const QString where =
            QStringLiteral(" in line %1: %2").arg(i).arg(QString::fromUtf8(lines[i]));
        if (line.count > restore::kIndexColumns)
            return QStringLiteral("more than ten fields") + where;
        if (!isUtf8Text(lines[i]))
            return QStringLiteral("a line that is not UTF-8") + where;
        // Entries: the flag and fields 3 to 9; the header: fields 2 to 9. Left empty only for
        // a zero: the modified stamp, the split number, the start and the end of an entry.
        for (int f = i == 0 ? restore::kFieldOrigin : restore::kFieldSize;
             f < restore::kIndexColumns; ++f)
            if (!isDigitsOnly(fields[f],
                              f == restore::kFieldModified ||
                                  (i > 0 && f >= restore::kFieldSplit && f <= restore::kFieldEnd)))
                return QStringLiteral("a number field that is not plain digits") + where;
        if (i == 0)
            continue;
        if (!isDigitsOnly(fields[restore::kFieldFlag], false))
            return QStringLiteral("a flag that is not plain digits") + where;
        const auto number = [&fields](int field) {
            return restore::leadingNumber64(fields[field]);
        };
        const QByteArrayView origin = fields[restore::kFieldOrigin];
        if (!restore::isRestorableIndexPath(fields[restore::kFieldName]) ||
            (!origin.isEmpty() && !restore::isRestorableIndexPath(origin)))
            return QStringLiteral("a name that leaves the target") + where;
        if (number(restore::kFieldSize) < 0 ||
            number(restore::kFieldSize) > restore::kMaxIndexedSize)
            return QStringLiteral("a size out of bounds") + where;
        if (number(restore::kFieldDisc) < 1 || number(restore::kFieldDisc) > discs)
            return QStringLiteral("a disc out of bounds") + where;
        if (number(restore::kFieldType) == 4) {
            if (piecesToCome-- <= 0)
                return QStringLiteral("a piece of no split file") + where;
        } else {
            if (piecesToCome != 0)
                return QStringLiteral("pieces missing") + where;
            piecesToCome = number(restore::kFieldType) == 3 ? number(restore::kFieldSplit) : 0;
        }
    }
    if (piecesToCome != 0)
        return QStringLiteral("pieces missing at the end");
    return {};
}

// The first row whose names are not those of its line as written, "" when every row's are:
// the entry lines after the installer's, pieces aside, give the rows in order.
inline QString brokenNamePromise(const restore::BuiltTree& built,
                                 const std::vector<QByteArray>& lines) {
    std::size_t r = 0;
    for (std::size_t i = 1 + static_cast<std::size_t>(built.installerCount); i < lines.size();
         ++i) {
        const auto& fields = restore::splitIndexLine(lines[i]).fields;
        if (restore::leadingNumber64(fields[restore::kFieldType]) == 4)
            continue; // a piece: its split file's row joins it
        if (r >= built.rows.size())
            return QStringLiteral("no row of line %1").arg(i);
        const restore::RestoreTreeRow& row = built.rows[r++];
        const QByteArrayView name = fields[restore::kFieldName];
        const QByteArrayView origin = fields[restore::kFieldOrigin];
        if (row.pathOnDisc().toUtf8() != name)
            return QStringLiteral("the name of line %1 reads \"%2\" in its row")
                .arg(i)
                .arg(row.pathOnDisc());
        if (!row.originName().isEmpty() && row.originName().toUtf8() != origin)
            return QStringLiteral("the origin name of line %1 reads \"%2\" in its row")
                .arg(i)
                .arg(row.originName());
    }
    if (r != built.rows.size())
        return QStringLiteral("%1 rows of %2 entries").arg(built.rows.size()).arg(r);
    return {};
}

// Whether `target` is the target folder followed by one or more parts, none empty, "." or "..".
inline bool isBelowTarget(const QString& target, const QString& folder) {
    if (!target.startsWith(folder) || target.size() == folder.size())
        return false;
    for (const QStringView part : QStringView(target).mid(folder.size()).split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    return true;
}

// The first broken promise of the tree built from an accepted index, "" when it keeps them all.
inline QString brokenTreePromise(const restore::BuiltTree& built) {
    for (std::size_t i = 0; i < built.rows.size(); ++i) {
        const restore::RestoreTreeRow& row = built.rows[i];
        const int r = static_cast<int>(i) + 1;
        const QString where = QStringLiteral(" of row %1: %2").arg(r).arg(row.pathOnDisc());
        const QString path = row.originName().isEmpty() ? row.pathOnDisc() : row.originName();
        if (!isBelowTarget(restore::restoreTargetPath(kPromiseTarget, path, false), kPromiseTarget))
            return QStringLiteral("a target outside the target folder") + where;
        const QString onlyFile = restore::restoreTargetPath(kPromiseTarget, path, true);
        if (!isBelowTarget(onlyFile, kPromiseTarget) ||
            onlyFile.indexOf(u'/', kPromiseTarget.size()) >= 0)
            return QStringLiteral("a files-only target outside the target folder") + where;
        if (row.name().isEmpty())
            return QStringLiteral("an empty name") + where;
        if (row.parent < 0 || row.parent >= r)
            return QStringLiteral("a parent that does not stand before its row") + where;
        if (row.parent > 0) {
            const restore::RestoreTreeRow& parent =
                built.rows[static_cast<std::size_t>(row.parent - 1)];
            if (!parent.isFolder())
                return QStringLiteral("a parent that is not a folder") + where;
        }
    }
    return {};
}

} // namespace restoretest

#pragma once
// What the restore promises about a backup index it accepted, checked the same way by the
// mutation tests and the libFuzzer targets:
// - the lines: the "VORKAN" header with 1 to 100 discs, ten fields at most, entry names that
//   stay below the target folder, sizes and discs within their bounds, and every split file
//   followed by exactly its pieces;
// - the tree built from them: every folder, file or split-file row has a non-empty target
//   below the target folder without an empty, "." or ".." part, in both restore modes, and
//   its parent folder stands before it. (An index that leaves out a folder's line puts its
//   entries below the folder before; their targets still come from their own names.)

#include "restore/IndexContentCheck.h"
#include "restore/IndexEntryNames.h"
#include "restore/IndexTable.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreTreeBuilder.h"

#include <QString>
#include <QStringList>

namespace restoretest {

inline const QString kPromiseTarget = QStringLiteral("/restore target/");

// The first broken promise of the lines of an accepted index, "" when they keep them all.
inline QString brokenIndexPromise(const QStringList& lines) {
    if (lines.isEmpty() || !lines[0].startsWith(QStringLiteral("VORKAN")))
        return QStringLiteral("no header line");
    const std::int64_t discs = restore::leadingNumber64(lines[0].section(u'\t', 9, 9));
    if (discs < 1 || discs > 100)
        return QStringLiteral("a header of %1 discs").arg(discs);
    std::int64_t piecesToCome = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        const QString where = QStringLiteral(" in line %1: %2").arg(i).arg(lines[i]);
        if (fields.size() > restore::kIndexColumns)
            return QStringLiteral("more than ten fields") + where;
        if (i == 0)
            continue;
        const auto number = [&fields](int field) {
            return restore::leadingNumber64(fields.value(field));
        };
        if (!restore::isRestorableIndexPath(fields.value(restore::kFieldName)) ||
            (!fields.value(restore::kFieldOrigin).isEmpty() &&
             !restore::isRestorableIndexPath(fields.value(restore::kFieldOrigin))))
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

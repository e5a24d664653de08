#pragma once
// What the restore promises about a backup index it accepted, checked the same way by the
// mutation tests and the libFuzzer targets, on the lines as read (UTF-8 bytes):
// - the lines: the "VORKAN" header with 1 to 100 discs, ten fields at most, every line UTF-8,
//   every number field decimal digits only (empty only where the writer leaves a zero out),
//   entry names that stay below the target folder, sizes and discs within their bounds, and
//   every split file followed by exactly its pieces, each told by rules written here, not
//   by the reader's functions (a reader that let a ".." through would pass its own check);
// - the tree built from them: every folder, file or split-file row has a non-empty target
//   below the target folder without an empty, "." or ".." part, in both restore modes, and
//   its parent folder stands before it. (An index that leaves out a folder's line puts its
//   entries below the folder before; their targets still come from their own names.)
// - the rows carry the names of their lines as written: each row's Name on Disc and Origin
//   Name are its line's bytes.

#include "restore/IndexContentCheck.h"
#include "restore/IndexTable.h"
#include "restore/RestorePaths.h"
#include "restore/RestoreTreeBuilder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace restoretest {

inline const QString kPromiseTarget = QStringLiteral("/restore target/");

// The bytes decode as UTF-8 without an error: no surrogate, overlong form, code point beyond
// U+10FFFF, stray or missing continuation byte (a NUL and the noncharacters are text). The
// decoder's answer is lazy: only the text it gives decodes, and only then can it have an error.
inline bool isUtf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Decimal digits and nothing else; empty only when `mayBeEmpty`.
inline bool isDigitsOnly(QByteArrayView field, bool mayBeEmpty) {
    if (field.isEmpty())
        return mayBeEmpty;
    return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a field of digits only (0 when empty), held at INT64_MAX beyond it.
inline std::int64_t digitsValue(QByteArrayView digits) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : digits)
        value = value > (kMost - (c - '0')) / 10 ? kMost : value * 10 + (c - '0');
    return value;
}

// The restore's rule for the names of an index entry, stated here on its own so that the
// promise does not hold the reader to the reader's own code: a name is parts joined by "\" (a
// folder's or a split file's with one "\" after its last part); no part is empty, "." or "..",
// and none holds a "/" or a NUL. So no name begins with "\" or "/", doubles a "\", or climbs
// out of the folder it is put under.
inline bool isNameBelowTarget(QByteArrayView name) {
    std::string_view rest(name.data(), static_cast<std::size_t>(name.size()));
    if (rest.ends_with('\\'))
        rest.remove_suffix(1);
    if (rest.empty())
        return false;
    constexpr std::string_view kNeverInPart("/\0", 2);
    for (;;) {
        const std::size_t cut = rest.find('\\');
        const std::string_view part = rest.substr(0, cut);
        if (part.empty() || part == "." || part == ".." ||
            part.find_first_of(kNeverInPart) != std::string_view::npos)
            return false;
        if (cut == std::string_view::npos)
            return true;
        rest.remove_prefix(cut + 1);
    }
}

// The fields of an index line, cut at every TAB here rather than by the reader.
class PromiseFields {
public:
    explicit PromiseFields(const QByteArray& line) : fields_(line.split('\t')) {}
    qsizetype count() const { return fields_.size(); }
    // "" beyond the line's fields.
    QByteArrayView operator[](int field) const {
        return field < fields_.size() ? QByteArrayView(fields_[field]) : QByteArrayView();
    }

private:
    QList<QByteArray> fields_;
};

// The index's fields as the backup's index writer lays them out.
inline constexpr int kPromiseFieldCount = 10;
inline constexpr int kTagOrFlag = 0;
inline constexpr int kNameField = 1;
inline constexpr int kOriginField = 2; // the header: the number of files
inline constexpr int kSizeField = 3;
inline constexpr int kTypeField = 4;
inline constexpr int kModifiedField = 5;
inline constexpr int kSplitField = 6;
inline constexpr int kStartField = 7;
inline constexpr int kEndField = 8;
inline constexpr int kDiscField = 9;

// The first broken promise of the lines of an accepted index, "" when they keep them all. Its
// rules are its own (the reader's only give the bounds).
inline QString brokenIndexPromise(const std::vector<QByteArray>& lines) {
    if (lines.empty() || !lines[0].startsWith("VORKAN"))
        return QStringLiteral("no header line");
    const PromiseFields header(lines[0]);
    const QByteArrayView discField = header[kDiscField];
    const std::int64_t discs = isDigitsOnly(discField, false) ? digitsValue(discField) : -1;
    if (discs < 1 || discs > 100)
        return QStringLiteral("a header of %1 discs").arg(QString::fromUtf8(discField));
    std::int64_t piecesToCome = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PromiseFields fields(lines[i]);
        const QString where =
            QStringLiteral(" in line %1: %2").arg(i).arg(QString::fromUtf8(lines[i]));
        if (fields.count() > kPromiseFieldCount)
            return QStringLiteral("more than ten fields") + where;
        if (!isUtf8Text(lines[i]))
            return QStringLiteral("a line that is not UTF-8") + where;
        // Entries: the flag and fields 3 to 9; the header: fields 2 to 9. Left empty only for
        // a zero: the modified stamp, the split number, the start and the end of an entry.
        for (int f = i == 0 ? kOriginField : kSizeField; f < kPromiseFieldCount; ++f)
            if (!isDigitsOnly(fields[f],
                              f == kModifiedField || (i > 0 && f >= kSplitField && f <= kEndField)))
                return QStringLiteral("a number field that is not plain digits") + where;
        if (i == 0)
            continue;
        if (!isDigitsOnly(fields[kTagOrFlag], false))
            return QStringLiteral("a flag that is not plain digits") + where;
        const auto number = [&fields](int field) {
            return digitsValue(fields[field]);
        };
        const QByteArrayView origin = fields[kOriginField];
        if (!isNameBelowTarget(fields[kNameField]) ||
            (!origin.isEmpty() && !isNameBelowTarget(origin)))
            return QStringLiteral("a name that leaves the target") + where;
        if (number(kSizeField) > restore::kMaxIndexedSize)
            return QStringLiteral("a size out of bounds") + where;
        if (number(kDiscField) < 1 || number(kDiscField) > discs)
            return QStringLiteral("a disc out of bounds") + where;
        if (number(kTypeField) == 4) {
            if (piecesToCome-- <= 0)
                return QStringLiteral("a piece of no split file") + where;
        } else {
            if (piecesToCome != 0)
                return QStringLiteral("pieces missing") + where;
            piecesToCome = number(kTypeField) == 3 ? number(kSplitField) : 0;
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

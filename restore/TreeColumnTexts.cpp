#include "restore/TreeColumnTexts.h"

#include "core/texts/DateTexts.h"
#include "core/texts/SizeText.h"
#include "restore/RestoreTree.h"

#include <QSet>

#include <algorithm>

namespace restore {

namespace {

constexpr std::int64_t kMebibyte = 1024 * 1024;

// The widest size texts: kilobytes stop at 1,024 KB and megabytes at 1,023.9 MB; gigabytes
// grow with the size. Digits are about as wide as each other, so the longest text of a unit
// is its widest.
QStringList sizeTexts(std::int64_t largest) {
    return {core::formatByteSize(true, kMebibyte - 1),
            core::formatByteSize(true, 10239 * kMebibyte / 10),
            core::formatByteSize(true, largest)};
}

// A date of every month (their names differ in width where the format spells them), late in
// the month, at a time before and after noon (where the format says AM or PM).
QStringList dateTexts() {
    QStringList texts;
    for (int month = 1; month <= 12; ++month)
        for (const char* time : {"105859", "225859"})
            texts << core::fileDateText(QStringLiteral("2026%1%2%3")
                                            .arg(month, 2, 10, QChar(u'0'))
                                            .arg(28)
                                            .arg(QLatin1StringView(time)));
    return texts;
}

} // namespace

TreeColumnTexts widestColumnTexts(const RestoreTree& tree) {
    TreeColumnTexts texts;
    QString longestDisc;
    std::int64_t largest = 0;
    QSet<QString> types;
    const QString* lastType = nullptr;
    for (int r = 1; r <= tree.rowCount(); ++r) {
        const RestoreTreeRow& row = tree.row(r);
        if (row.discText().size() > longestDisc.size())
            longestDisc = row.discText();
        if (row.hasSize())
            largest = std::max(largest, row.size);
        // Rows of one extension follow each other with one type name.
        if (!lastType || *lastType != row.typeName())
            types.insert(row.typeName());
        lastType = &row.typeName();
    }
    for (int column = 1; column < static_cast<int>(texts.size()); ++column)
        texts[static_cast<std::size_t>(column)] << treeColumnCaption(column);
    texts[static_cast<std::size_t>(TreeColumn::Disc)] << longestDisc;
    texts[static_cast<std::size_t>(TreeColumn::Size)] << sizeTexts(largest);
    texts[static_cast<std::size_t>(TreeColumn::Type)] << types.values();
    texts[static_cast<std::size_t>(TreeColumn::Modified)] << dateTexts();
    return texts;
}

} // namespace restore

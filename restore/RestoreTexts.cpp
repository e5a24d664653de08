/*
 * Builds the restore page's fixed-format texts from the index header row, the selection totals and
 * the tree's rows. Each function only assembles text from its arguments: sizes go through
 * formatByteSize, and counts go through the core count texts.
 */
#include "restore/RestoreTexts.h"

#include "core/texts/DateTexts.h"
#include "core/texts/FileCountText.h"
#include "core/texts/SizeText.h"
#include "restore/IndexTable.h"
#include "restore/RestoreTree.h"

namespace restore {

namespace {

// The header fields of the index that the summary reads.
constexpr int kHeaderFiles = 2;
constexpr int kHeaderBytes = 3;
constexpr int kHeaderSplitFiles = 6;
constexpr int kHeaderDiscs = 9;

} // namespace

QString readingIndexTitle(int percent) {
    return QStringLiteral("Reading backup index ") + QString::number(percent) +
           QStringLiteral("%...");
}

QString backupIndexTitle(const QString& jobName) {
    return QStringLiteral("Backup index of \"") + jobName + u'"';
}

QString backupTimeLine(const QString& stamp) {
    return QStringLiteral("Backup time: ") + core::fileDateText(stamp);
}

QString backupSummaryLine(const IndexTable& index, bool differential, int installerCount) {
    constexpr QStringView file = u"file";
    QString line = differential ? QStringLiteral("Differential") : QStringLiteral("Full");
    // The disc cell's text is written as it stands, and countedNoun, given the cell's number,
    // supplies the noun after it.
    line += QStringLiteral(" backup:  ") + index.cell(0, kHeaderDiscs) +
            core::countedNoun(index.number(0, kHeaderDiscs), u"disc");
    // The installer line, when left out of the tree, is taken off the header's file count: a
    // header count of 1521 with installerCount 1 gives 1520 files.
    const std::int64_t files = index.number(0, kHeaderFiles) - installerCount;
    line += QStringLiteral(", ") + core::fileCountText(files);
    // The split clause appears only for a positive count, so a header of 0 split files leaves it
    // out.
    if (const std::int64_t split = index.number(0, kHeaderSplitFiles); split > 0) {
        line += QStringLiteral(", ") + index.cell(0, kHeaderSplitFiles) +
                core::countedNoun(split, file) + QStringLiteral(" split");
    }
    return line + QStringLiteral(", ") + core::formatByteSize(true, index.number(0, kHeaderBytes)) +
           u'.';
}

QString selectionSummaryLine(const SelectionTotals& totals) {
    return QStringLiteral("Restore selected:  ") + core::fileCountText(totals.selectedFileCount) +
           QStringLiteral(", ") + core::formatByteSize(true, totals.selectedBytes) + u'.';
}

QString treeToolTip(const RestoreTree& tree, int r, int column, bool textWider) {
    if (r < 1 || r > tree.rowCount())
        return {};
    const auto framed = [](const QString& text) {
        return u' ' + text + u' ';
    };
    switch (static_cast<TreeColumn>(column)) {
    case TreeColumn::Name:
        // A nested row gets its full path whatever textWider says. The trailing "\" is dropped and
        // a leading one added, so "Docs\Old\" shows as " \Docs\Old ".
        if (tree.row(r).level > 0) {
            QString path = tree.getRestoreRowPath(r);
            if (path.endsWith(u'\\'))
                path.chop(1);
            return QStringLiteral(" \\") + path + u' ';
        }
        return textWider ? framed(tree.text(r, column)) : QString();
    case TreeColumn::Type:
    case TreeColumn::Modified:
        return textWider ? framed(tree.text(r, column)) : QString();
    // The Disc and Size columns and every hidden column never get a tooltip.
    default:
        return {};
    }
}

} // namespace restore

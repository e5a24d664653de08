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

QString ReadingIndexTitle(int percent) {
    return QStringLiteral("Reading backup index ") + QString::number(percent) +
           QStringLiteral("%...");
}

QString BackupIndexTitle(const QString& jobName) {
    return QStringLiteral("Backup index of \"") + jobName + u'"';
}

QString BackupTimeLine(const QString& stamp) {
    return QStringLiteral("Backup time: ") + core::fileDateText(stamp);
}

QString BackupSummaryLine(const IndexTable& index, bool differential, int installerCount) {
    constexpr QStringView file = u"file";
    QString line = differential ? QStringLiteral("Differential") : QStringLiteral("Full");
    line += QStringLiteral(" backup:  ") + index.cell(0, kHeaderDiscs) +
            core::CountedNoun(index.number(0, kHeaderDiscs), u"disc");
    const std::int64_t files = index.number(0, kHeaderFiles) - installerCount;
    line += QStringLiteral(", ") + core::FileCountText(files);
    if (const std::int64_t split = index.number(0, kHeaderSplitFiles); split > 0) {
        line += QStringLiteral(", ") + index.cell(0, kHeaderSplitFiles) +
                core::CountedNoun(split, file) + QStringLiteral(" split");
    }
    return line + QStringLiteral(", ") + core::FormatByteSize(true, index.number(0, kHeaderBytes)) +
           u'.';
}

QString SelectionSummaryLine(const SelectionTotals& totals) {
    return QStringLiteral("Restore selected:  ") + core::FileCountText(totals.SelectedFileCount) +
           QStringLiteral(", ") + core::FormatByteSize(true, totals.SelectedBytes) + u'.';
}

QString TreeToolTip(const RestoreTree& tree, int r, int column, bool textWider) {
    if (r < 1 || r > tree.rowCount())
        return {};
    const auto framed = [](const QString& text) {
        return u' ' + text + u' ';
    };
    switch (static_cast<TreeColumn>(column)) {
    case TreeColumn::Name:
        if (tree.row(r).level > 0) {
            QString path = tree.GetRestoreRowPath(r);
            if (path.endsWith(u'\\'))
                path.chop(1);
            return QStringLiteral(" \\") + path + u' ';
        }
        return textWider ? framed(tree.text(r, column)) : QString();
    case TreeColumn::Type:
    case TreeColumn::Modified:
        return textWider ? framed(tree.text(r, column)) : QString();
    default:
        return {};
    }
}

} // namespace restore

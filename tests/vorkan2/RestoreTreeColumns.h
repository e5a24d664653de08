#pragma once
// The restore tree's columns as a user reads them, in VORKAN2 and in the restore kit: Disc#,
// Size, Type and Modified show their captions and every row's text whole, and the name
// takes the room they leave, with no scroll bar across the tree.

#include "tests/restore/IndexLines.h"

#include "restore/RestorePageModel.h"
#include "restore/ui/RestoreTreeModel.h"
#include "restore/ui/RestoreTreeView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>

namespace vorkan2test {

// A backup index with texts as wide as they get: a split file over discs 98 to 100, a file
// of terabytes and one of 1,023.9 MB, dates in every month, a long type name.
inline void showWideRows(restore::RestorePageModel& page) {
    restoretest::IndexLines lines;
    lines.folder(QStringLiteral("Photos\\"))
        .split(QStringLiteral("Photos\\big.iso\\"), 5'000'000'000'000, {98, 99, 100})
        .file(QStringLiteral("Photos\\b.mkv"), 1'073'636'966, 2)
        .file(QStringLiteral("Photos\\main.cpp"), 1024, 3, QString(),
              QStringLiteral("20261215005959"));
    for (int month = 1; month <= 12; ++month)
        lines.file(QStringLiteral("m%1.txt").arg(month), 1, 1, QString(),
                   QStringLiteral("2026%1282258").arg(month, 2, 10, QLatin1Char('0')) +
                       QStringLiteral("59"));
    lines.fill(page.indexTable());
    page.buildRestoreTree();
}

// What is wrong with the tree's columns, one line per fault.
inline QStringList restoreColumnFaults(restore::ui::RestoreTreeView& tree,
                                       const restore::RestorePageModel& page) {
    QStringList faults;
    tree.expandAll();
    QHeaderView* header = tree.header();
    int others = 0;
    for (int column = 1; column < restore::kFirstHiddenColumn; ++column) {
        const int width = tree.columnWidth(column);
        others += width;
        const QString caption = restore::treeColumnCaption(column);
        if (header->sectionSizeHint(column) > width)
            faults << QStringLiteral("the caption '%1' is cut at %2").arg(caption).arg(width);
        for (int r = 1; r <= page.tree().rowCount(); ++r) {
            const QModelIndex cell = tree.treeModel().indexOfRow(r, column);
            const int needed = tree.sizeHintForIndex(cell).width();
            if (needed > width)
                faults << QStringLiteral("'%1' in %2 needs %3, has %4")
                              .arg(cell.data().toString(), caption)
                              .arg(needed)
                              .arg(width);
        }
    }
    const int room = tree.viewport()->width() - others;
    if (tree.columnWidth(0) != room)
        faults << QStringLiteral("the name is %1 wide, the room left %2")
                      .arg(tree.columnWidth(0))
                      .arg(room);
    if (room < 12 * tree.fontMetrics().averageCharWidth())
        faults << QStringLiteral("the name has only %1").arg(room);
    if (tree.horizontalScrollBar()->isVisible())
        faults << QStringLiteral("a scroll bar across the tree");
    return faults;
}

} // namespace vorkan2test

#include "job/ContentsRowFill.h"

#include "core/files/FileHelpers.h"
#include "core/files/FileTypeNames.h"
#include "core/program/ProgramWide.h"
#include "core/texts/SizeText.h"

#include <QFileInfo>

#include <algorithm>

namespace job {

namespace {

// The type name of an item whose source is not there, from its name and kind.
QString typeNameForMissing(const QString& name, ItemKind kind) {
    if (kind != ItemKind::File)
        return core::kFolderTypeName;
    const qsizetype cut = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    return core::typeNameForFileName(name.mid(cut + 1));
}

void showMissing(ContentsRow& row) {
    row.missing = true;
    row.sizeText.clear();
    row.typeName = typeNameForMissing(row.nameOnDisc, row.kind);
    row.modifiedText = kNotExisting;
    row.modified = QDateTime();
}

// Fills what the existing source tells and returns its kind: a folder only when the
// path is a folder without a size above 0.
ItemKind showExisting(ContentsRow& row) {
    const QString& source = row.sourcePath;
    const std::int64_t size = core::fileSize64(source);
    const ItemKind kind = core::isNotFolder(source) || size > 0 ? ItemKind::File : ItemKind::Folder;
    row.missing = false;
    row.sizeText = kind == ItemKind::File ? core::formatByteSize(true, size) : QString();
    row.typeName = core::getFileTypeName(source);
    row.modified = QFileInfo(source).lastModified();
    row.modifiedText = modifiedDateText(row.modified);
    return kind;
}

} // namespace

ContentsRow fillNewItemRow(ItemKind kind, const QString& nameOnDisc, const QString& sourcePath) {
    ContentsRow row;
    row.kind = kind;
    row.nameOnDisc = nameOnDisc;
    row.sourcePath = sourcePath;
    if (core::fileExists(sourcePath))
        row.kind = showExisting(row);
    else
        showMissing(row);
    if (row.kind == ItemKind::Folder)
        row.includeSubfolders = core::CellCheck::Checked;
    return row;
}

void refreshStoredRow(ContentsRow& row) {
    if (!core::fileExists(row.sourcePath)) {
        showMissing(row);
        return;
    }
    row.kind = showExisting(row);
    if (row.kind == ItemKind::File)
        row.includeSubfolders = core::CellCheck::None;
    else if (!row.hasIncludeBox())
        row.includeSubfolders = core::CellCheck::Checked;
}

QString modifiedDateText(const QDateTime& moment) {
    if (!moment.isValid())
        return {};
    const QString general = core::displayLocale().toString(moment.date(), QLocale::ShortFormat) +
                            u' ' + moment.time().toString(QStringLiteral("HH:mm:ss"));
    return general.left(general.size() - 3);
}

} // namespace job

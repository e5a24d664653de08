#include "job/ContentsRowFill.h"

#include "core/files/FileTypeNames.h"
#include "core/texts/DisplayLocale.h"
#include "core/texts/PathParts.h"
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

// What stands at the row's source; nothing when it is not there or names no place, which is
// never looked for in the working folder.
std::optional<core::SourceEntry> entryOf(const ContentsRow& row, core::DiscAccess& discs) {
    return row.source ? core::entryAt(*row.source, discs) : std::nullopt;
}

// Fills what the existing source tells and returns its kind. A source on a disc is named by
// its path on the disc and shows no date.
ItemKind showExisting(ContentsRow& row, const core::SourceEntry& found) {
    const ItemKind kind = found.isFolder ? ItemKind::Folder : ItemKind::File;
    row.missing = false;
    row.sizeText = kind == ItemKind::File ? core::formatByteSize(true, found.size) : QString();
    if (const auto* disc = std::get_if<core::DiscPlace>(&*row.source)) {
        row.typeName =
            found.isFolder
                ? core::kFolderTypeName
                : core::typeNameForFileName(core::kDiscPath.fileNamePart(disc->pathOnDisc));
        row.modified = QDateTime();
    } else {
        row.typeName = core::getFileTypeName(row.sourcePath);
        row.modified = QFileInfo(row.sourcePath).lastModified();
    }
    row.modifiedText = modifiedDateText(row.modified);
    return kind;
}

} // namespace

ContentsRow fillNewItemRow(ItemKind kind, const QString& nameOnDisc, const QString& sourcePath,
                           core::DiscAccess& discs) {
    ContentsRow row;
    row.kind = kind;
    row.nameOnDisc = nameOnDisc;
    row.sourcePath = sourcePath;
    row.source = core::sourcePlaceOf(sourcePath);
    if (const std::optional<core::SourceEntry> found = entryOf(row, discs))
        row.kind = showExisting(row, *found);
    else
        showMissing(row);
    if (row.kind == ItemKind::Folder)
        row.includeSubfolders = core::CellCheck::Checked;
    return row;
}

void refreshStoredRow(ContentsRow& row, core::DiscAccess& discs) {
    row.source = core::sourcePlaceOf(row.sourcePath);
    const std::optional<core::SourceEntry> found = entryOf(row, discs);
    if (!found) {
        showMissing(row);
        return;
    }
    row.kind = showExisting(row, *found);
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

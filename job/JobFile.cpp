/*
 * Converts a job's options and items to and from a grid file. write puts a metadata row first and
 * one row per item after it, then saves; read loads under the bounds of jobFileKind, maps each
 * load fault to a status, checks the metadata row and converts the later rows back. Both
 * directions use the Cell indexes, so files already written depend on these column positions
 * staying as they are.
 */
#include "job/JobFile.h"

#include "core/files/FileHelpers.h"
#include "core/files/RegularFile.h"
#include "job/ItemAdder.h"
#include "job/JobOptionRules.h"
#include "job/JobOptionString.h"

namespace job {

namespace {

// Cells of the grid that carry meaning.
enum Cell {
    KindCell = 0,
    NameCell = 2,
    SizeCell = 3,
    TypeCell = 4,
    ModifiedCell = 5,
    IncludeCell = 6,
    SourceCell = 7,
    JobNameCell = 8,
    IncludeFilterCell = 10,
    ExcludeFilterCell = 11,
    OptionStringCell = 12,
};

// Fills cells 0 to 7 of the metadata row; cells 1 and 2 both carry the Name on Disc caption, and
// cells 8 to 12 stay empty for write to fill.
QList<QString> captionRow(const QString& signature) {
    QList<QString> cells(kJobGridColumns);
    cells[0] = signature;
    cells[1] = QStringLiteral("Name on Disc");
    cells[2] = QStringLiteral("Name on Disc");
    cells[3] = QStringLiteral("Size");
    cells[4] = QStringLiteral("Type");
    cells[5] = QStringLiteral("Modified");
    cells[6] = QStringLiteral("Include\nsubfolder");
    cells[7] = QStringLiteral("Backup Source Path");
    return cells;
}

// The kind is stored as the text "1" for a file and "0" for anything else; every check cell is
// None except the include box.
core::GridRow itemRow(const ContentsRow& row) {
    core::GridRow out;
    out.cells = QList<QString>(kJobGridColumns);
    out.cells[KindCell] = row.kind == ItemKind::File ? QStringLiteral("1") : QStringLiteral("0");
    out.cells[NameCell] = row.nameOnDisc;
    out.cells[SizeCell] = row.sizeText;
    out.cells[TypeCell] = row.typeName;
    out.cells[ModifiedCell] = row.modifiedText;
    out.cells[SourceCell] = row.sourcePath;
    out.checks = QList<core::CellCheck>(kJobGridColumns, core::CellCheck::None);
    out.checks[IncludeCell] = row.includeSubfolders;
    return out;
}

// Any kind cell other than "1", an empty one included, reads back as a folder. A row with fewer
// check entries than column 6 gets None through QList::value.
ContentsRow storedRow(const core::GridRow& row) {
    ContentsRow out;
    out.kind = row.cell(KindCell) == QStringLiteral("1") ? ItemKind::File : ItemKind::Folder;
    out.nameOnDisc = row.cell(NameCell);
    out.sourcePath = row.cell(SourceCell);
    const core::CellCheck box = row.checks.value(IncludeCell, core::CellCheck::None);
    // Only a ticked or unticked box counts; any other state is no box.
    out.includeSubfolders = box == core::CellCheck::Checked || box == core::CellCheck::Unchecked
                                ? box
                                : core::CellCheck::None;
    return out;
}

} // namespace

// The row bound adds one for the metadata row; qint64(64) << 20 is 67,108,864 bytes. The static is
// built on the first call and shared by every load.
const core::GridKind& jobFileKind() {
    static const core::GridKind kind{kJobGridKind, kJobGridColumns, kContentsRowLimit + 1,
                                     qint64(64) << 20, 8192};
    return kind;
}

bool JobFile::write(const QString& path, const QString& signature, const JobOptions& options,
                    const std::vector<ContentsRow>& rows) {
    core::GridData grid;
    grid.kind = kJobGridKind;
    grid.columns = kJobGridColumns;
    grid.hiddenColumns = QList<bool>(kJobGridColumns, false);
    // Hides the kind code column and the metadata columns 8 to 12.
    for (int hidden : {0, 8, 9, 10, 11, 12})
        grid.hiddenColumns[hidden] = true;

    core::GridRow meta;
    meta.cells = captionRow(signature);
    meta.cells[JobNameCell] = options.jobName.trimmed();
    meta.cells[IncludeFilterCell] = options.includeFilter.trimmed();
    meta.cells[ExcludeFilterCell] = options.excludeFilter.trimmed();
    meta.cells[OptionStringCell] = encodeJobOptionString(options);
    // One slot beyond the items for the metadata row, which must come first since read takes row 0
    // as metadata.
    grid.rows.reserve(static_cast<qsizetype>(rows.size()) + 1);
    grid.rows.append(meta);
    for (const ContentsRow& row : rows)
        grid.rows.append(itemRow(row));

    // A read-only job file is replaced all the same, as the user chose it.
    core::clearReadOnlyAttribute(path);
    return core::GridFile::save(path, grid);
}

JobFileRead JobFile::read(const QString& path, const QString& signature,
                          const QString& invalidNameChars) {
    JobFileRead result;
    const core::GridLoadResult loaded = core::GridFile::load(path, jobFileKind());
    switch (loaded.fault) {
    case core::GridFault::None:
        break;
    case core::GridFault::Unreadable:
        result.status = JobFileStatus::Unreadable;
        result.reason = core::errorSentence(loaded.error);
        return result;
    case core::GridFault::OverLimit:
        result.status = JobFileStatus::TooLarge;
        result.reason = core::errorSentence(loaded.error);
        return result;
    case core::GridFault::TooManyRows:
        result.status = JobFileStatus::TooManyItems;
        result.reason = kContentsLimitText;
        return result;
    case core::GridFault::Malformed:
        result.status = JobFileStatus::Invalid;
        return result;
    }
    // A missing file keeps the default Missing status of JobFileRead; from here on every early
    // return reports Invalid.
    if (loaded.status == core::GridLoadStatus::Missing)
        return result;
    result.status = JobFileStatus::Invalid;
    if (loaded.status != core::GridLoadStatus::Loaded || loaded.data.rows.isEmpty())
        return result;

    const core::GridRow& meta = loaded.data.rows.front();
    StoredJob& job = result.job;
    job.jobName = cleanJobName(meta.cell(JobNameCell), invalidNameChars);
    job.includeFilter = meta.cell(IncludeFilterCell);
    job.excludeFilter = meta.cell(ExcludeFilterCell);
    job.optionString = meta.cell(OptionStringCell);
    // The name is checked after cleaning, so a stored name made only of refused or control
    // characters makes the file Invalid; the signature must match exactly, case included.
    if (meta.cell(0) != signature || job.jobName.isEmpty() ||
        job.optionString.size() < kJobOptionStringMinimum)
        return result;

    // Every row after the metadata row is an item, so a file with only the metadata row loads as a
    // job with no items.
    job.rows.reserve(static_cast<std::size_t>(loaded.data.rows.size() - 1));
    for (qsizetype i = 1; i < loaded.data.rows.size(); ++i)
        job.rows.push_back(storedRow(loaded.data.rows[i]));
    result.status = JobFileStatus::Loaded;
    return result;
}

} // namespace job

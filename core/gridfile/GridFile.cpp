/*
 * Stores grids as JSON documents and reads them back under a GridKind's bounds. save builds a root
 * holding the format tag, version, kind, column count, optional hidden-column flags and the rows,
 * then writes it through QSaveFile. load reads the bytes through readRegularFile bounded by
 * maxBytes, runs a byte scan in refuseBeforeParsing, parses, checks the root's fields against the
 * kind, and converts each row with rowFromJson. Every refusal becomes a Damaged result with a
 * GridFault and a phrase. setAside renames a file with a time stamp.
 */
#include "core/gridfile/GridFile.h"

#include "core/files/RegularFile.h"
#include "core/files/SetAside.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace core {

namespace {

const QString kFormatTag = QStringLiteral("VORKAN2-grid");

// Check states are written only when the row has any, and hidden only when it is set. load reads
// an absent checks array as no check states, and an absent hidden as false.
QJsonObject rowToJson(const GridRow& row) {
    QJsonObject object;
    QJsonArray cells;
    for (const QString& cell : row.cells)
        cells.append(cell);
    object.insert(QStringLiteral("cells"), cells);
    if (!row.checks.isEmpty()) {
        QJsonArray checks;
        for (CellCheck check : row.checks)
            checks.append(static_cast<int>(check));
        object.insert(QStringLiteral("checks"), checks);
    }
    if (row.hidden)
        object.insert(QStringLiteral("hidden"), true);
    return object;
}

std::optional<CellCheck> checkFromJson(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    // toInt(-1) gives -1 for a number that is not whole, such as 1.5. That and the unused values 3
    // and 4 fall to nullopt.
    switch (value.toInt(-1)) {
    case 0:
        return CellCheck::None;
    case 1:
        return CellCheck::Checked;
    case 2:
        return CellCheck::Unchecked;
    case 5:
        return CellCheck::Partly;
    default:
        return std::nullopt;
    }
}

// fault starts as Malformed; only a cell over the length limit changes it to OverLimit.
struct RowProblem {
    GridFault fault = GridFault::Malformed;
    QString error;
};

// Fills `row` and returns true, or sets `problem` and returns false at the first bad part. A
// missing cells member reads as an empty array, so it gives a row of empty cells.
bool rowFromJson(const QJsonValue& value, const GridKind& kind, GridRow& row, RowProblem& problem) {
    const int columns = kind.columns;
    if (!value.isObject()) {
        problem.error = QStringLiteral("a row is not an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    const QJsonArray cells = object.value(QStringLiteral("cells")).toArray();
    if (cells.size() > columns) {
        problem.error = QStringLiteral("a row has more cells than the grid has columns");
        return false;
    }
    for (const QJsonValue& cell : cells) {
        if (!cell.isString()) {
            problem.error = QStringLiteral("a cell is not text");
            return false;
        }
        QString text = cell.toString();
        if (text.size() > kind.maxCellLength) {
            problem.fault = GridFault::OverLimit;
            problem.error = QStringLiteral("a cell of the file is longer than %1 characters")
                                .arg(kind.maxCellLength);
            return false;
        }
        row.cells.append(std::move(text));
    }
    // Short rows are padded with empty cells to the kind's column count. For example, 2 cells with
    // 4 columns become 4.
    while (row.cells.size() < columns)
        row.cells.append(QString());
    const QJsonValue checksValue = object.value(QStringLiteral("checks"));
    if (!checksValue.isUndefined()) {
        const QJsonArray checks = checksValue.toArray();
        // The checks array must match either the full column count or the number of cells actually
        // given. With 4 columns and 2 cells, 2 or 4 states are accepted and the rest are padded
        // with None.
        if (checks.size() != columns && checks.size() != cells.size()) {
            problem.error = QStringLiteral("a row's check states do not match its cells");
            return false;
        }
        for (const QJsonValue& check : checks) {
            const auto state = checkFromJson(check);
            if (!state) {
                problem.error = QStringLiteral("a check state is unknown");
                return false;
            }
            row.checks.append(*state);
        }
        while (row.checks.size() < columns)
            row.checks.append(CellCheck::None);
    }
    row.hidden = object.value(QStringLiteral("hidden")).toBool(false);
    return true;
}

// The result keeps default, empty data, so a damaged file never hands back part of a grid.
GridLoadResult damaged(GridFault fault, const QString& why) {
    GridLoadResult result;
    result.status = GridLoadStatus::Damaged;
    result.fault = fault;
    result.error = why;
    return result;
}

GridLoadResult malformed(const QString& why) {
    return damaged(GridFault::Malformed, why);
}

GridLoadResult tooManyRows(const GridKind& kind) {
    return damaged(GridFault::TooManyRows,
                   QStringLiteral("the file has more than %1 rows").arg(kind.maxRows));
}

// The parser allocates for every container and value it meets, so a file of many tiny ones
// (an empty row takes three bytes) is counted before it is parsed: its rows (the containers
// one level inside a member of the root), all its containers and its values.
struct JsonCounts {
    qint64 rows = 0;
    qint64 containers = 0;
    qint64 values = 0; // texts and separators: at least every value but a container's first
};

// A single pass over the raw bytes that tracks whether it is inside a string, including backslash
// escapes, so brackets and commas inside text are not counted. Depth 1 is the root object, 2 a
// member's array, and 3 each row. For example, {"rows":[{"cells":["a"]}]} gives 4 containers, 1
// row and 3 values.
JsonCounts countJson(const QByteArray& bytes) {
    JsonCounts counts;
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        switch (c) {
        case '"':
            inText = true;
            ++counts.values;
            break;
        case ',':
            ++counts.values;
            break;
        case '{':
        case '[':
            ++counts.containers;
            if (++depth == 3)
                ++counts.rows;
            break;
        case '}':
        case ']':
            --depth;
            break;
        default:
            break;
        }
    }
    return counts;
}

// What a full grid of the kind holds: per row an object with its cells and check states
// (three containers; keys, cells, check states and separators as values), and the root
// with its members and hidden-column flags.
std::optional<GridLoadResult> refuseBeforeParsing(const QByteArray& bytes, const GridKind& kind) {
    const JsonCounts counts = countJson(bytes);
    if (counts.rows > kind.maxRows)
        return tooManyRows(kind);
    // For example, with 200 rows and 10 columns, at most 3 × 200 + 8 = 608 containers and (201) ×
    // (3 × 10 + 8) + 64 = 7702 values are allowed.
    const qint64 maxContainers = 3 * qint64(kind.maxRows) + 8;
    const qint64 maxValues = (qint64(kind.maxRows) + 1) * (3 * qint64(kind.columns) + 8) + 64;
    if (counts.containers > maxContainers || counts.values > maxValues)
        return damaged(GridFault::OverLimit,
                       QStringLiteral("the file holds more values than %1 rows of %2 columns")
                           .arg(kind.maxRows)
                           .arg(kind.columns));
    return std::nullopt;
}

} // namespace

// Returns false before any file is touched when a row has more cells than the grid has columns,
// since load would reject that file as damaged. Rows with fewer cells are written as they are.
bool GridFile::save(const QString& path, const GridData& grid) {
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormatTag);
    root.insert(QStringLiteral("version"), kFormatVersion);
    root.insert(QStringLiteral("kind"), grid.kind);
    root.insert(QStringLiteral("columns"), grid.columns);
    if (!grid.hiddenColumns.isEmpty()) {
        QJsonArray hidden;
        for (bool h : grid.hiddenColumns)
            hidden.append(h);
        root.insert(QStringLiteral("hiddenColumns"), hidden);
    }
    QJsonArray rows;
    for (const GridRow& row : grid.rows) {
        if (row.cells.size() > grid.columns)
            return false;
        rows.append(rowToJson(row));
    }
    root.insert(QStringLiteral("rows"), rows);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // A short write cancels the save so that the old file is left in place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit(); // flushes, syncs and renames over the old file
}

GridLoadResult GridFile::load(const QString& path, const GridKind& kind) {
    const FileRead file = readRegularFile(path, kind.maxBytes);
    // A missing file gives the default result with status Missing. A file over maxBytes is
    // OverLimit, and one that is not a regular file or cannot be read is Unreadable.
    switch (file.status) {
    case FileReadStatus::Read:
        break;
    case FileReadStatus::Missing:
        return {};
    case FileReadStatus::TooLarge:
        return damaged(GridFault::OverLimit, file.error);
    case FileReadStatus::NotRegularFile:
    case FileReadStatus::Unreadable:
        return damaged(GridFault::Unreadable, file.error);
    }
    // The byte scan runs before fromJson, so the parser never builds a document with more rows,
    // containers or values than a full grid of the kind would have.
    if (auto refused = refuseBeforeParsing(file.bytes, kind))
        return std::move(*refused);

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return malformed(QStringLiteral("the file is not a grid file: ") +
                         parseError.errorString());

    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormatTag)
        return malformed(QStringLiteral("the file is not a grid file"));
    // A missing or non-whole version reads as -1 and never matches.
    if (root.value(QStringLiteral("version")).toInt(-1) != kFormatVersion)
        return malformed(QStringLiteral("the grid file has an unknown version"));
    if (root.value(QStringLiteral("kind")).toString() != kind.name)
        return malformed(QStringLiteral("the grid file holds another kind of grid"));
    const QJsonValue columnsValue = root.value(QStringLiteral("columns"));
    const int columns = columnsValue.toInt(-1);
    // The column count must be a whole, non-negative number; a fractional value reads as -1 and is
    // refused.
    if (!columnsValue.isDouble() || columns < 0)
        return malformed(QStringLiteral("the grid file has an invalid column count"));
    // More columns than the kind holds counts as going over a bound; fewer counts as malformed.
    if (columns != kind.columns)
        return damaged(
            columns > kind.columns ? GridFault::OverLimit : GridFault::Malformed,
            QStringLiteral("the file has %1 columns instead of %2").arg(columns).arg(kind.columns));

    GridLoadResult result;
    result.status = GridLoadStatus::Loaded;
    result.data.kind = kind.name;
    result.data.columns = columns;
    const QJsonValue hiddenValue = root.value(QStringLiteral("hiddenColumns"));
    if (!hiddenValue.isUndefined()) {
        const QJsonArray hidden = hiddenValue.toArray();
        // A hiddenColumns member that is not an array reads as empty, so it is refused unless the
        // grid has no columns.
        if (hidden.size() != columns)
            return malformed(QStringLiteral("the hidden columns do not match the grid"));
        for (const QJsonValue& h : hidden)
            result.data.hiddenColumns.append(h.toBool());
    }
    const QJsonValue rowsValue = root.value(QStringLiteral("rows"));
    if (!rowsValue.isArray())
        return malformed(QStringLiteral("the grid file has no rows"));
    const QJsonArray rows = rowsValue.toArray();
    // Counted again on the parsed array, because the scan only counted containers at depth three.
    // Entries that are not objects count here and are refused by rowFromJson.
    if (rows.size() > kind.maxRows)
        return tooManyRows(kind);
    result.data.rows.reserve(rows.size());
    for (const QJsonValue& value : rows) {
        GridRow row;
        RowProblem problem;
        // The first bad row makes the whole file damaged.
        if (!rowFromJson(value, kind, row, problem))
            return damaged(problem.fault, problem.error);
        result.data.rows.append(std::move(row));
    }
    return result;
}

// The stamp is local time down to the second; renameAside adds a suffix when that name is already
// taken.
QString GridFile::setAside(const QString& path) {
    return renameAside(path,
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
}

} // namespace core

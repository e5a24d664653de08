/*
 * Writes grids as an indented JSON document holding a format tag, version, kind, column count,
 * optional hidden-column flags and the rows, and reads them back with every field checked. save
 * serializes each row through rowToJson and commits through QSaveFile. load opens only regular
 * files, validates the header, then rebuilds the rows through rowFromJson, which pads short rows.
 * load stops at the first fault with a Damaged result made by damaged(), and a missing file gives
 * the default Missing result. setAside renames a file that load rejected.
 */
#include "core/GridFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace core {

namespace {

const QString kFormatTag = QStringLiteral("VORKAN2-grid");
// Files over 2 GiB are rejected before being read whole into memory.
constexpr qint64 kMaxFileBytes = qint64(1) << 31; // far beyond any grid we keep

// Omits the checks array when the row has none and the hidden key when it is false, so load sees
// those keys as undefined.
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

// Accepts only the four numbers CellCheck defines; any other number, or a value that is not a
// number, is unknown.
std::optional<CellCheck> checkFromJson(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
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

// Fills `row` from one JSON row, which must be an object. A missing or non-array cells key reads
// as an empty array, which gives a row of `columns` empty cells. On the first fault it sets
// `error` and returns false.
bool rowFromJson(const QJsonValue& value, int columns, GridRow& row, QString& error) {
    if (!value.isObject()) {
        error = QStringLiteral("a row is not an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    const QJsonArray cells = object.value(QStringLiteral("cells")).toArray();
    if (cells.size() > columns) {
        error = QStringLiteral("a row has more cells than the grid has columns");
        return false;
    }
    for (const QJsonValue& cell : cells) {
        if (!cell.isString()) {
            error = QStringLiteral("a cell is not text");
            return false;
        }
        row.cells.append(cell.toString());
    }
    // Pads short rows, e.g. 2 cells in a 4-column grid become those 2 texts and 2 empty strings.
    while (row.cells.size() < columns)
        row.cells.append(QString());
    const QJsonValue checksValue = object.value(QStringLiteral("checks"));
    if (!checksValue.isUndefined()) {
        const QJsonArray checks = checksValue.toArray();
        // The check list may match either the column count or the stored cell count. So a row
        // saved with 2 cells and 2 checks in a 4-column grid passes, and is padded to 4 checks
        // below.
        if (checks.size() != columns && checks.size() != cells.size()) {
            error = QStringLiteral("a row's check states do not match its cells");
            return false;
        }
        for (const QJsonValue& check : checks) {
            const auto state = checkFromJson(check);
            if (!state) {
                error = QStringLiteral("a check state is unknown");
                return false;
            }
            row.checks.append(*state);
        }
        while (row.checks.size() < columns)
            row.checks.append(CellCheck::None);
    }
    // A missing or non-boolean hidden key means the row is shown.
    row.hidden = object.value(QStringLiteral("hidden")).toBool(false);
    return true;
}

GridLoadResult damaged(const QString& why) {
    GridLoadResult result;
    result.status = GridLoadStatus::Damaged;
    result.error = why;
    return result;
}

} // namespace

// The whole document is built first, so a row with more cells than columns returns false before
// any file is opened.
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
    // A short write cancels the save and leaves the old file in place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit(); // flushes, syncs and renames over the old file
}

GridLoadResult GridFile::load(const QString& path, const QString& expectedKind) {
    QFile file(path);
    // A missing file gives the default result: status Missing, with empty data.
    if (!file.exists())
        return {};
    // Only a regular file is read: opening a FIFO would wait for a writer, and a device may
    // never end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // errno still holds the failure of open here, so the message names its cause.
    if (fd < 0)
        return damaged(QStringLiteral("the file cannot be read: ") +
                       QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    // On success QFile takes over the descriptor and closes it; it is closed by hand only when a
    // check fails.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return damaged(QStringLiteral("the file is not a regular file"));
    }
    if (file.size() > kMaxFileBytes)
        return damaged(QStringLiteral("the file is too large"));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Catches truncated or empty files through parseError, and a valid array or scalar through
    // isObject.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return damaged(QStringLiteral("the file is not a grid file: ") + parseError.errorString());

    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormatTag)
        return damaged(QStringLiteral("the file is not a grid file"));
    // toInt(-1) makes a missing version fail this check.
    if (root.value(QStringLiteral("version")).toInt(-1) != kFormatVersion)
        return damaged(QStringLiteral("the grid file has an unknown version"));
    if (root.value(QStringLiteral("kind")).toString() != expectedKind)
        return damaged(QStringLiteral("the grid file holds another kind of grid"));
    const int columns = root.value(QStringLiteral("columns")).toInt(-1);
    // A missing count reads as -1; the upper limit of 1000 bounds the padding of each row.
    if (columns < 0 || columns > 1000)
        return damaged(QStringLiteral("the grid file has an invalid column count"));

    GridLoadResult result;
    result.status = GridLoadStatus::Loaded;
    result.data.kind = expectedKind;
    result.data.columns = columns;
    const QJsonValue hiddenValue = root.value(QStringLiteral("hiddenColumns"));
    // hiddenColumns is optional, but when present it must hold exactly one flag per column.
    if (!hiddenValue.isUndefined()) {
        const QJsonArray hidden = hiddenValue.toArray();
        if (hidden.size() != columns)
            return damaged(QStringLiteral("the hidden columns do not match the grid"));
        for (const QJsonValue& h : hidden)
            result.data.hiddenColumns.append(h.toBool());
    }
    const QJsonValue rowsValue = root.value(QStringLiteral("rows"));
    // The rows array is required even when it is empty; save always writes it.
    if (!rowsValue.isArray())
        return damaged(QStringLiteral("the grid file has no rows"));
    const QJsonArray rows = rowsValue.toArray();
    result.data.rows.reserve(rows.size());
    // One bad row damages the whole file; no partial grid is returned.
    for (const QJsonValue& value : rows) {
        GridRow row;
        QString error;
        if (!rowFromJson(value, columns, row, error))
            return damaged(error);
        result.data.rows.append(std::move(row));
    }
    return result;
}

QString GridFile::setAside(const QString& path) {
    // Names the file after the local time to the second, adding -1, -2 and so on while that name
    // is taken, e.g. "<path>.damaged-<stamp>-1".
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    // Returns an empty string when the rename fails, and the file stays where it was.
    return QFile::rename(path, target) ? target : QString();
}

} // namespace core

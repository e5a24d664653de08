/*
 * Keeps the start page's disc records in a row grid backed by a record file: loading replaces all
 * rows from the file, and each append or delete edits the rows and then saves the whole list
 * through that same file. It also picks the background picture shown behind a short list.
 */
#include "core/records/DiscRecords.h"

#include "core/records/OutputGrid.h"

#include <QFileInfo>

namespace core {

const GridKind& DiscRecords::fileKind() {
    static const GridKind kind{QStringLiteral("disclog"), DiscRecord::kColumns, kMaxRows,
                               qint64(4) << 20, kRecordCellMaxLength};
    return kind;
}

DiscRecords::DiscRecords(const QString& file, QString backgroundPicture, QObject* parent)
    : RowGrid(parent), file_(file, fileKind(), QStringLiteral("disc records")),
      backgroundPicture_(std::move(backgroundPicture)) {}

QString DiscRecords::backgroundPictureFile(const QString& resourceFolder) {
    return resourceFolder + QStringLiteral("/pictures/vorkan.jpg");
}

GridColumn DiscRecords::column(int column) const {
    static const int widths[DiscRecord::kColumns] = {5, 6, 20, 14, 44, 16, 20, 97};
    GridColumn spec;
    spec.caption = DiscRecord::captions().value(column);
    spec.widthChars = column >= 0 && column < DiscRecord::kColumns ? widths[column] : 0;
    // Drive and disc number start centred and hidden, and the backup job column uses the default
    // alignment; the other columns keep GridColumn's starting alignment and visibility.
    if (column == 0 || column == 1) {
        spec.align = ColumnAlign::Centre;
        spec.hidden = true;
    } else if (column == 4) {
        spec.align = ColumnAlign::Default;
    }
    return spec;
}

void DiscRecords::loadDiscRecord(MessagePrompt& prompt) {
    replaceRows(file_.loadRecords<DiscRecord>(prompt));
}

bool DiscRecords::saveDiscRecord() {
    return file_.save(*this);
}

void DiscRecords::appendDiscRecord(const OutputGrid& output, int row) {
    appendDiscRecord(output.record(row));
}

void DiscRecords::appendDiscRecord(const DiscRecord& record) {
    DiscRecord trimmed;
    for (int c = 0; c < DiscRecord::kColumns; ++c)
        trimmed.setCell(c, record.cell(c).trimmed());
    // Row 0 is the caption row, so row 1 is the newest place; the cut then drops whatever now lies
    // past kMaxRows.
    insertRow(1, std::move(trimmed));
    cutToRows(kMaxRows);
    saveDiscRecord();
    showCell(1, 0);
}

void DiscRecords::deleteCurrent() {
    // A current row of 0 is the caption row, which is never removed.
    if (currentRow() > 0)
        removeRows(currentRow(), currentRow());
    saveDiscRecord();
}

void DiscRecords::loadDiscRecordBackground() {
    QString picture;
    // The picture is cleared for more than ten rows or a missing file; backgroundChanged fires
    // only when the chosen path differs from the last one.
    if (rows() <= 10 && QFileInfo(backgroundPicture_).isFile())
        picture = backgroundPicture_;
    if (picture != background_) {
        background_ = picture;
        emit backgroundChanged(background_);
    }
}

} // namespace core

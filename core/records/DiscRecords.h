#pragma once
// The disc records of the start page: one DiscRecord per disc written, restored or
// erased, newest first, at most 200, kept in their file across runs and saved after
// every change.

#include "core/grids/RowGrid.h"
#include "core/records/DiscRecord.h"
#include "core/records/RecordFile.h"

namespace core {

class MessagePrompt;
class OutputGrid;

class DiscRecords final : public RowGrid<DiscRecord> {
    Q_OBJECT

public:
    static constexpr int kMaxRows = 201; // the caption row and 200 records

    // DiscLog.dat: the program never writes more than kMaxRows rows; a record takes a few
    // hundred bytes, so 4 MB leaves room for long notes and names.
    static const GridKind& fileKind();

    // file: DiscLogFile; backgroundPicture: the picture shown behind a short list
    // (backgroundPictureFile).
    DiscRecords(const QString& file, QString backgroundPicture, QObject* parent = nullptr);

    // Where the program's resources keep the background picture.
    static QString backgroundPictureFile(const QString& resourceFolder);

    int columnCount() const override { return DiscRecord::kColumns; }
    GridColumn column(int column) const override;

    // Loads the file at start. A missing file leaves no records; a damaged one is set
    // aside and the user told (RecordFile).
    void loadDiscRecord(MessagePrompt& prompt);

    // Stores the whole list; false when it was not written (the caller ignores it).
    bool saveDiscRecord();

    // Inserts a copy of an output row, each cell trimmed, as the newest record; drops
    // the oldest beyond 200; saves; makes the new record current and shows it.
    void appendDiscRecord(const OutputGrid& output, int row);
    void appendDiscRecord(const DiscRecord& record);

    // Removes the current record when there is one (nothing otherwise); saves either way.
    void deleteCurrent();

    // Removes every record, without saving.
    void clearAll() { replaceRows({}); }

    // The background picture: none for a list of more than ten rows, else the picture
    // when its file exists. Announced through backgroundChanged.
    void loadDiscRecordBackground();
    const QString& background() const { return background_; }

signals:
    void backgroundChanged(const QString& picturePath);

private:
    RecordFile file_;
    QString backgroundPicture_;
    QString background_;
};

} // namespace core

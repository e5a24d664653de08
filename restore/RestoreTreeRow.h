#pragma once
// One row of the restore tree: a folder, file or split file of the loaded backup index,
// with every column the restore reads. Texts that follow from a value (the size text, the
// date text, the row numbers) are not kept twice: RestoreTree::text makes them.

#include <QByteArrayView>
#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace restore {

// The columns of the tree; 5 to 10 are hidden.
enum class TreeColumn {
    Name = 0,       // text: leaf name; data: the Name on Disc as in the index
    Disc = 1,       // text: disc text ("2", "2-3"); data: the Origin Name when it differs
    Size = 2,       // text: size text of files; data: the size in bytes
    Type = 3,       // text: type name
    Modified = 4,   // text: date text; data: the stamp
    Kind = 5,       // text: the index type; data: a split file's number of pieces
    Parent = 6,     // text: the row number of the folder that holds the row, "0" at the top
    OwnRow = 7,     // text: a folder's own row number, "" for files
    DiscNumber = 8, // text: the disc number; data: a split file's piece discs, 3 digits each
    FirstDisc = 9,
    LastDisc = 10,
};
inline constexpr int kTreeColumns = 11;
inline constexpr int kFirstHiddenColumn = 5;

// The index types a row can carry in its Kind column. Piece rows exist only while a
// restore runs; they stand right below their split file.
inline constexpr int kKindFolder = 1;
inline constexpr int kKindFile = 2;
inline constexpr int kKindSplitFile = 3;
inline constexpr int kKindPiece = 4;

// The check box of a row. A click on a partly box makes the tree control offer one of
// the three-state values 3, 4 or 5, which never stay in a row.
enum class RestoreCheckState : std::uint8_t {
    Checked = 1,
    Unchecked = 2,
    GreyChecked = 3,
    GreyUnchecked = 4,
    Partly = 5,
};

// The picture beside the name. Large indexes are built with the fixed pictures or none.
enum class RowIcon : std::uint8_t {
    None,
    Folder,
    File,
    Program,
    Shell, // the desktop's icon of a file named iconName
};

// What the rows of one build share: the type names and the disc texts, each kept once, which a
// row names by its place in the table, and the blocks that hold the rows' leaf names.
struct RestoreRowTables : QSharedData {
    std::vector<QString> typeNames;
    std::vector<QString> discTexts;
    std::vector<std::unique_ptr<char[]>> nameBlocks;
};

// The folder a row lies in, shared by every row in it: the folder's Name on Disc with its "\"
// at the end ("" for the rows at the top), and the tables of the build the rows came from.
struct RestoreRowFolder : QSharedData {
    QString path;
    QExplicitlySharedDataPointer<const RestoreRowTables> tables;
};

// The texts only some rows have, kept apart: a million rows without them pay 8 bytes each
// for them.
struct RestoreTreeRowExtras : QSharedData {
    QString originName;
    QString pieceDiscs;
    QString iconName;
    QString pathOnDisc; // a Name on Disc that is not the row's folder and name
    // A disc text or type name the tables do not hold (a piece row's disc, a place past the
    // 16 bits of a row's).
    QString discText;
    QString typeName;
};

class TreeRowBuilder;

// A million rows of a large index live at once: a row keeps its numbers and its leaf name as
// the index writes it (UTF-8, in its build's blocks) and shares the rest (its folder's path,
// the type and disc texts), so that it takes 80 bytes.
struct RestoreTreeRow {
    // Column 0 text: the leaf name.
    QString name() const;
    // The same into `text`, which keeps its memory: a pass over many rows makes no text per row.
    void readName(QString& text) const;
    // Its bytes as the index writes it (UTF-8).
    QByteArrayView nameBytes() const;
    // Column 0 data: the Name on Disc as written, folders keep their "\". Made when asked
    // for: nearly every row's is its folder's path followed by its name.
    QString pathOnDisc() const;
    void setPathOnDisc(const QString& path);
    // Column 1 text.
    const QString& discText() const;
    void setDiscText(const QString& text);
    // Column 3 text.
    const QString& typeName() const;

    // Column 1 data: the Origin Name as written when it differs, else "".
    const QString& originName() const { return extras_ ? extras_->originName : noText(); }
    void setOriginName(const QString& text) { setExtra(&RestoreTreeRowExtras::originName, text); }
    // Column 8 data of a split file: "001001002".
    const QString& pieceDiscs() const { return extras_ ? extras_->pieceDiscs : noText(); }
    void setPieceDiscs(const QString& text) { setExtra(&RestoreTreeRowExtras::pieceDiscs, text); }
    // The name whose look a Shell icon shows.
    const QString& iconName() const { return extras_ ? extras_->iconName : noText(); }
    void setIconName(const QString& text) { setExtra(&RestoreTreeRowExtras::iconName, text); }
    std::int64_t size = 0;
    // Column 4 data: the Modified stamp as a number (yyyymmddhhmmss); a stamp that is not
    // 14 digits keeps its leading number and shows no date (modifiedIsStamp false).
    std::uint64_t modified = 0;
    int kind = kKindFile;
    int parent = 0;
    int disc = 0;
    int firstDisc = 0;
    int lastDisc = 0;
    int ownRow = 0;              // column 7: a folder's own row number; 0 for the others
    int level = -1;              // outline level: -1 a top-level file, 0 a top-level folder
    std::int16_t pieceCount = 0; // column 5 data of a split file
    RestoreCheckState check = RestoreCheckState::Unchecked;
    RowIcon icon = RowIcon::None;
    bool modifiedIsStamp = false;

    bool isFolder() const { return ownRow > 0; }
    // Rows with a size text (files, split files) count in the selection's files and bytes.
    bool hasSize() const { return !isFolder(); }

private:
    friend class TreeRowBuilder;

    // Where the Name on Disc is: in the extras, or the folder's path and the name (and a "\").
    enum class PathForm : std::uint8_t { Extras, FolderAndName, FolderNameAndSeparator };
    // A table place meaning the text is in the extras.
    static constexpr std::uint16_t kInExtras = 0xFFFF;
    // The length of a leaf name this long or longer stands in the 4 bytes before its bytes.
    static constexpr std::uint16_t kLongName = 0xFFFF;

    static const QString& noText() {
        static const QString empty;
        return empty;
    }
    void setExtra(QString RestoreTreeRowExtras::*field, const QString& text) {
        if (!extras_) {
            if (text.isEmpty())
                return; // an empty text needs no extras
            extras_ = new RestoreTreeRowExtras;
        }
        extras_.data()->*field = text;
    }
    const QString& tableText(std::vector<QString> RestoreRowTables::*table, std::uint16_t place,
                             QString RestoreTreeRowExtras::*extra) const;

    // The small fields together: the row's size is the sum of its fields.
    PathForm pathForm_ = PathForm::Extras;
    std::uint16_t nameLength_ = 0;
    std::uint16_t typeName_ = kInExtras;
    std::uint16_t discText_ = kInExtras;
    const char* name_ = nullptr; // in the blocks of the tables of the row's folder
    QExplicitlySharedDataPointer<const RestoreRowFolder> folder_;
    QSharedDataPointer<RestoreTreeRowExtras> extras_;
};

static_assert(sizeof(void*) != 8 || sizeof(RestoreTreeRow) == 80,
              "a million rows of a large index live at once");

} // namespace restore

#include "restore/RestoreTreeBuilder.h"

#include "base/LargePages.h"
#include "core/files/FileTypeNames.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>

namespace restore {

namespace {

// The names of a tree live and go together: blocks of up to 32 MiB, nearly all of it in large
// pages (a block is not aligned to them), filled with far fewer page faults. What a block
// leaves unused is address space only. A small index gets small blocks: each load would else
// pay for a large block's first pages.
constexpr std::size_t kSmallestNameBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestNameBlock = std::size_t{32} << 20;
// Room for a name of some length per expected row.
constexpr std::size_t kNameBytesPerRow = 64;

std::size_t nameBlockBytesFor(std::size_t expectedRows) {
    return std::clamp(std::min(expectedRows, kLargestNameBlock / kNameBytesPerRow) *
                          kNameBytesPerRow,
                      kSmallestNameBlock, kLargestNameBlock);
}

QString threeDigits(std::int64_t number) {
    const QString digits = QStringLiteral("%1").arg(
        static_cast<qlonglong>(number < 0 ? -number : number), 3, 10, QLatin1Char('0'));
    return number < 0 ? u'-' + digits : digits;
}

int toInt(std::int64_t number) {
    return static_cast<int>(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX));
}

} // namespace

// The rows of the entry lines given one by one, without the pictures: those follow from the
// number of lines, known once all are given.
class TreeRowBuilder {
public:
    explicit TreeRowBuilder(std::size_t expectedRows)
        // The type name of a file without extension, and of a folder.
        : plainTypeName_(core::typeNameForFileName(QStringLiteral("Dummy"))),
          tables_(new RestoreRowTables), nameBlockBytes_(nameBlockBytesFor(expectedRows)) {
        rows_.reserve(expectedRows);
        base::preferLargePages(rows_.data(), rows_.capacity() * sizeof(RestoreTreeRow));
        folderType_ = placeOf(tables_->typeNames, typeNamePlaces_, core::kFolderTypeName);
    }

    void addEntry(const IndexLineBytes& fields);

    BuiltTree take(int installerCount, IconMode mode) {
        fillPieceDiscs();
        if (mode != IconMode::NoIcons)
            fillIcons(mode);
        return {std::move(rows_), installerCount, maxOutlineLevel_};
    }

private:
    // A folder's path as a prefix of the rows' paths: its bytes as written, the folder the rows
    // share, and the number of "\" in it.
    struct KnownFolder {
        QByteArray bytes;
        QExplicitlySharedDataPointer<const RestoreRowFolder> folder;
        int separators = 0;
    };

    void fillPieceDiscs();
    void fillIcons(IconMode mode);
    void fillTypeName(RestoreTreeRow& row);
    void widenFolders(RestoreTreeRow& row, int r);
    int folderAt(int level) const {
        return level >= 0 && level < static_cast<int>(folderRowByLevel_.size())
                   ? folderRowByLevel_[static_cast<std::size_t>(level)]
                   : 0;
    }
    // The folder whose path is `prefix` (with its "\" at the end, or "").
    const KnownFolder& folderOf(QByteArrayView prefix);
    // The row's names: the leaf it shows, its folder and its level, from the path it shows
    // (`display`, which is its Name on Disc when `ownName`).
    void fillNames(RestoreTreeRow& row, QByteArrayView display, bool ownName);
    // Keeps a leaf name's bytes for the row.
    void keepName(RestoreTreeRow& row, QByteArrayView leaf);
    std::size_t typeNameOf(QByteArrayView extension);
    // The place of a text in one of the tables, added when it is new.
    static std::size_t placeOf(std::vector<QString>& table, QHash<QString, std::size_t>& places,
                               const QString& text);
    // The same of a field's bytes, found by the bytes first: the text (`makeText()`) is made
    // once for each new bytes.
    template <typename MakeText>
    static QHash<QByteArray, std::size_t>::const_iterator
    placeOfBytes(QHash<QByteArray, std::size_t>& byBytes, QByteArrayView bytes,
                 std::vector<QString>& table, QHash<QString, std::size_t>& places,
                 const MakeText& makeText);
    void setTypeName(RestoreTreeRow& row, std::size_t place);
    void setDiscText(RestoreTreeRow& row, std::size_t place);
    void setDiscText(RestoreTreeRow& row, const QString& text) {
        setDiscText(row, placeOf(tables_->discTexts, discTextPlaces_, text));
    }
    // The disc text of a disc field as written.
    std::size_t discTextOf(QByteArrayView bytes);

    const QString plainTypeName_;
    QExplicitlySharedDataPointer<RestoreRowTables> tables_;
    std::size_t folderType_ = 0;
    std::vector<RestoreTreeRow> rows_;
    std::vector<int> folderRowByLevel_; // grows with the depth: no level is out of reach
    std::int16_t maxOutlineLevel_ = -1;
    int runningDisc_ = 1;
    int lines_ = 0; // entry lines given
    // The type names of the extensions met last, the newest first: the rows of a folder
    // mostly come in a few extensions.
    struct RecentType {
        QByteArray extension;
        std::size_t typeName = 0;
    };
    std::array<RecentType, 4> recentTypes_;
    std::size_t recentTypeCount_ = 0;
    // By the extension's bytes: one desktop lookup per extension.
    QHash<QByteArray, std::size_t> typeNames_;
    QHash<QString, std::size_t> typeNamePlaces_;
    QHash<QString, std::size_t> discTextPlaces_;
    QHash<QByteArray, std::size_t> discFieldTexts_;
    QByteArray lastDiscField_;
    std::size_t lastDiscText_ = 0;
    // The folders whose paths came last, one per number of "\" (the deepest share the last
    // one), and the one the row before lay in: the rows of a folder follow each other, and
    // the index comes back to a folder after the folders in it.
    std::vector<KnownFolder> knownFolders_;
    std::size_t lastFolder_ = 0;
    // The names of the rows, in the tables' blocks: a million of them would cost a memory
    // block each. The room left in the last block.
    std::size_t nameBlockBytes_;
    char* nameRoom_ = nullptr;
    std::size_t nameRoomLeft_ = 0;

    // A split file's row takes the disc numbers of the lines that follow it, as many as it
    // has pieces: the discs of the lines within reach of a split file are kept, in line
    // order, until the rows are taken. From a split file's line to the end of its reach every
    // line's disc is kept.
    struct SplitRow {
        std::size_t row;
        std::size_t firstDisc; // in followingDiscs_: the disc of the line after the split file's
        int pieces;            // as many lines as exist of these
    };
    std::vector<SplitRow> splitRows_;
    std::vector<std::int64_t> followingDiscs_;
    int reachEnd_ = 0; // lines before this one are within reach of a split file
};

namespace {

// Folders of deeper paths share the last place.
constexpr std::size_t kKnownFolderDepths = 64;

// The extension of a name as extensionPart gives it, without a copy.
QStringView extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : QStringView(name).mid(dot);
}

// The same of the name's bytes: "." stands for itself in UTF-8, and the bytes from it on
// decode as they do in the whole name.
QByteArrayView extensionOf(QByteArrayView name) {
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QByteArrayView() : name.sliced(dot);
}

// The outline level of a path as PathParts::pathDepth gives it, of its bytes.
int pathDepthOf(QByteArrayView path) {
    const auto separators = static_cast<int>(std::count(path.begin(), path.end(), '\\'));
    if (separators == 0)
        return -1;
    return path.endsWith('\\') ? separators - 1 : separators;
}

} // namespace

const TreeRowBuilder::KnownFolder& TreeRowBuilder::folderOf(QByteArrayView prefix) {
    if (lastFolder_ < knownFolders_.size()) {
        const KnownFolder& last = knownFolders_[lastFolder_];
        if (last.folder && prefix == QByteArrayView(last.bytes))
            return last;
    }
    const auto separators = static_cast<int>(std::count(prefix.begin(), prefix.end(), '\\'));
    const std::size_t place = std::min(static_cast<std::size_t>(separators), kKnownFolderDepths);
    if (knownFolders_.size() <= place)
        knownFolders_.resize(place + 1);
    lastFolder_ = place;
    KnownFolder& known = knownFolders_[place];
    if (known.folder && prefix == QByteArrayView(known.bytes))
        return known;
    auto* folder = new RestoreRowFolder;
    // Split at a "\", the bytes of the path and of the leaf each decode as they do together.
    folder->path = indexFieldText(prefix);
    folder->tables = tables_;
    known.folder = folder;
    known.bytes = prefix.toByteArray();
    known.separators = separators;
    return known;
}

void TreeRowBuilder::fillNames(RestoreTreeRow& row, QByteArrayView display, bool ownName) {
    // As fileNamePart of the path without its trailing "\": the text after the last "\", the
    // whole of it when that is empty.
    const bool chopped = display.endsWith('\\');
    const QByteArrayView inner = chopped ? display.chopped(1) : display;
    const auto* separator = static_cast<const char*>(
        inner.isEmpty() ? nullptr
                        : ::memrchr(inner.data(), '\\', static_cast<std::size_t>(inner.size())));
    const qsizetype after = separator == nullptr ? 0 : separator - inner.data() + 1;
    const QByteArrayView leaf = after < inner.size() ? inner.sliced(after) : inner;
    const QByteArrayView prefix = inner.first(inner.size() - leaf.size());
    keepName(row, leaf);
    const KnownFolder& folder = folderOf(prefix);
    row.folder_ = folder.folder;
    // A path below a folder is as deep as the "\" in the folder's path.
    row.level = prefix.isEmpty() ? pathDepthOf(display) : folder.separators;
    if (ownName)
        row.pathForm_ = chopped ? RestoreTreeRow::PathForm::FolderNameAndSeparator
                                : RestoreTreeRow::PathForm::FolderAndName;
}

void TreeRowBuilder::keepName(RestoreTreeRow& row, QByteArrayView leaf) {
    const auto length = static_cast<std::size_t>(leaf.size());
    const bool longName = length >= RestoreTreeRow::kLongName;
    const std::size_t room = length + (longName ? sizeof(std::uint32_t) : 0);
    if (room > nameRoomLeft_) {
        // A name longer than a quarter block gets a block of its own.
        const std::size_t block = room > nameBlockBytes_ / 4 ? room : nameBlockBytes_;
        auto& blocks = tables_->nameBlocks;
        blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
        if (block > kSmallestNameBlock)
            base::preferLargePages(blocks.back().get(), block);
        nameRoom_ = blocks.back().get();
        nameRoomLeft_ = block;
    }
    if (longName) {
        const auto bytes = static_cast<std::uint32_t>(length);
        std::memcpy(nameRoom_, &bytes, sizeof bytes);
        nameRoom_ += sizeof bytes;
    }
    if (length > 0)
        std::memcpy(nameRoom_, leaf.data(), length);
    row.name_ = nameRoom_;
    row.nameLength_ = longName ? RestoreTreeRow::kLongName : static_cast<std::uint16_t>(length);
    nameRoom_ += length;
    nameRoomLeft_ -= room;
}

std::size_t TreeRowBuilder::placeOf(std::vector<QString>& table,
                                    QHash<QString, std::size_t>& places, const QString& text) {
    auto found = places.constFind(text);
    if (found == places.constEnd()) {
        found = places.insert(text, table.size());
        table.push_back(text);
    }
    return *found;
}

void TreeRowBuilder::setTypeName(RestoreTreeRow& row, std::size_t place) {
    if (place < RestoreTreeRow::kInExtras) {
        row.typeName_ = static_cast<std::uint16_t>(place);
    } else {
        row.typeName_ = RestoreTreeRow::kInExtras;
        row.setExtra(&RestoreTreeRowExtras::typeName, tables_->typeNames[place]);
    }
}

void TreeRowBuilder::setDiscText(RestoreTreeRow& row, std::size_t place) {
    if (place < RestoreTreeRow::kInExtras)
        row.discText_ = static_cast<std::uint16_t>(place);
    else
        row.setDiscText(tables_->discTexts[place]);
}

template <typename MakeText>
QHash<QByteArray, std::size_t>::const_iterator
TreeRowBuilder::placeOfBytes(QHash<QByteArray, std::size_t>& byBytes, QByteArrayView bytes,
                             std::vector<QString>& table, QHash<QString, std::size_t>& places,
                             const MakeText& makeText) {
    // The key only borrows the bytes for the lookup.
    const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
    auto found = byBytes.constFind(key);
    if (found == byBytes.constEnd())
        found = byBytes.insert(bytes.toByteArray(), placeOf(table, places, makeText()));
    return found;
}

std::size_t TreeRowBuilder::typeNameOf(QByteArrayView extension) {
    // Bytes that differ may make one text: the lookup is by text.
    return *placeOfBytes(typeNames_, extension, tables_->typeNames, typeNamePlaces_, [&] {
        return core::getExtensionDescription(indexFieldText(extension), plainTypeName_);
    });
}

std::size_t TreeRowBuilder::discTextOf(QByteArrayView bytes) {
    // Rows follow each other on one disc: the field before is mostly the one asked for.
    if (!lastDiscField_.isNull() && bytes == QByteArrayView(lastDiscField_))
        return lastDiscText_;
    const auto found = placeOfBytes(discFieldTexts_, bytes, tables_->discTexts, discTextPlaces_,
                                    [&] { return indexFieldText(bytes); });
    lastDiscField_ = found.key();
    lastDiscText_ = *found;
    return lastDiscText_;
}

void TreeRowBuilder::fillTypeName(RestoreTreeRow& row) {
    const QByteArrayView extension = extensionOf(row.nameBytes());
    const auto recent = recentTypes_.begin();
    const auto end = recent + static_cast<std::ptrdiff_t>(recentTypeCount_);
    const auto known = std::find_if(recent, end, [extension](const RecentType& type) {
        return extension == QByteArrayView(type.extension);
    });
    if (known != end) {
        setTypeName(row, known->typeName);
        return;
    }
    // The oldest makes room; its text keeps its memory for the new extension.
    recentTypeCount_ = std::min(recentTypeCount_ + 1, recentTypes_.size());
    const auto last = recent + static_cast<std::ptrdiff_t>(recentTypeCount_) - 1;
    std::rotate(recent, last, last + 1);
    recent->extension.resize(0);
    recent->extension.append(extension);
    recent->typeName = typeNameOf(extension);
    setTypeName(row, recent->typeName);
}

void TreeRowBuilder::fillIcons(IconMode mode) {
    bool firstFile = true;
    QString previousExtension;
    QString iconName;
    for (RestoreTreeRow& row : rows_) {
        if (row.isFolder()) {
            row.icon = RowIcon::Folder;
            continue;
        }
        // Pictures go with at most 4096 lines: the names are made here.
        const QString name = row.name();
        const QStringView extension = extensionOf(name);
        const bool newExtension = firstFile || extension != previousExtension;
        firstFile = false;
        previousExtension = extension.toString();
        if (mode == IconMode::ShellIcons) {
            // One look per run of rows with the same extension: the first row's.
            if (newExtension)
                iconName = name;
            row.icon = RowIcon::Shell;
            row.setIconName(iconName);
        } else {
            row.icon = extension.compare(u".EXE", Qt::CaseInsensitive) == 0 ? RowIcon::Program
                                                                            : RowIcon::File;
        }
    }
}

void TreeRowBuilder::fillPieceDiscs() {
    for (const SplitRow& split : splitRows_) {
        QString discs;
        const std::size_t end = std::min(split.firstDisc + static_cast<std::size_t>(split.pieces),
                                         followingDiscs_.size());
        for (std::size_t k = split.firstDisc; k < end; ++k)
            discs += threeDigits(followingDiscs_[k]);
        rows_[split.row].setPieceDiscs(discs);
    }
    std::vector<SplitRow>().swap(splitRows_);
    std::vector<std::int64_t>().swap(followingDiscs_);
}

void TreeRowBuilder::widenFolders(RestoreTreeRow& row, int r) {
    const bool split = row.kind == kKindSplitFile;
    if (row.level < 1) {
        row.parent = 0;
        runningDisc_ = row.disc;
        return;
    }
    row.parent = folderAt(row.level - 1);
    if (!split && runningDisc_ >= row.disc)
        return;
    runningDisc_ = row.disc;
    const QString last = QString::number(split ? row.lastDisc : runningDisc_);
    for (int j = row.level - 1; j >= 0; --j) {
        const int p = folderAt(j);
        if (p == 0)
            continue; // no folder seen at that level: nothing to widen
        RestoreTreeRow& folder = rows_[static_cast<std::size_t>(p - 1)];
        setDiscText(folder,
                    r != p + 1 || split ? QString::number(folder.disc) + u'-' + last : last);
    }
}

void TreeRowBuilder::addEntry(const IndexLineBytes& fields) {
    const auto field = [&fields](int f) {
        return fields.fields[static_cast<std::size_t>(f)];
    };
    const int line = lines_++;
    if (line < reachEnd_)
        followingDiscs_.push_back(leadingNumber64(field(kFieldDisc)));
    const std::int64_t type = leadingNumber64(field(kFieldType));
    if (type > kKindSplitFile)
        return; // a piece: its disc is gathered by its split file
    const auto r = static_cast<int>(rows_.size()) + 1;
    RestoreTreeRow& row = rows_.emplace_back();
    row.kind = toInt(type);
    // The names exactly as written, as the load checked them: a name may begin or end with a
    // blank.
    const QByteArrayView name = field(kFieldName);
    const QByteArrayView origin = field(kFieldOrigin);
    QString originName; // when the row shows it
    if (!origin.isEmpty() && origin != name) {
        originName = indexFieldText(origin);
        if (originName == indexFieldText(name))
            originName.clear();
    }
    if (originName.isEmpty()) {
        fillNames(row, name, true);
    } else {
        fillNames(row, origin, false);
        row.setPathOnDisc(indexFieldText(name));
        row.setOriginName(originName);
    }
    const bool split = row.kind == kKindSplitFile;
    if (split) {
        row.pieceCount = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(leadingNumber64(field(kFieldSplit)), 0, INT16_MAX));
        if (row.pieceCount > 0) {
            splitRows_.push_back({rows_.size() - 1, followingDiscs_.size(), row.pieceCount});
            reachEnd_ = std::max(reachEnd_, line + 1 + row.pieceCount);
        }
    }
    const bool folder = (originName.isEmpty() ? name : origin).endsWith('\\') && !split;
    row.disc = toInt(leadingNumber64(field(kFieldDisc)));
    if (split) {
        const QString start = indexFieldText(field(kFieldStart));
        const QString end = indexFieldText(field(kFieldEnd));
        setDiscText(row, start == end ? start : start + u'-' + end);
        row.firstDisc = toInt(leadingNumber64(field(kFieldStart)));
        row.lastDisc = toInt(leadingNumber64(field(kFieldEnd)));
    } else {
        setDiscText(row, discTextOf(field(kFieldDisc)));
        row.firstDisc = row.lastDisc = row.disc;
    }
    const QByteArrayView modified = field(kFieldModified);
    row.modified = static_cast<std::uint64_t>(std::max<std::int64_t>(leadingNumber64(modified), 0));
    row.modifiedIsStamp =
        modified.size() == 14 &&
        std::all_of(modified.begin(), modified.end(), [](char c) { return c >= '0' && c <= '9'; });
    row.size = leadingNumber64(field(kFieldSize));

    if (folder) {
        setTypeName(row, folderType_);
        row.ownRow = r;
        const auto level = static_cast<std::size_t>(row.level);
        if (folderRowByLevel_.size() <= level)
            folderRowByLevel_.resize(level + 1, 0);
        folderRowByLevel_[level] = r;
    } else {
        fillTypeName(row);
    }
    widenFolders(row, r);
    maxOutlineLevel_ = static_cast<std::int16_t>(
        std::max<int>(maxOutlineLevel_, std::min<int>(row.level, INT16_MAX)));
}

TreeRowMaker::TreeRowMaker(const QString& installerName, std::size_t expectedRows)
    : builder_(std::make_unique<TreeRowBuilder>(expectedRows)), installerName_(installerName) {}

TreeRowMaker::~TreeRowMaker() = default;

void TreeRowMaker::addEntry(const IndexLineBytes& line) {
    if (entries_++ == 0 &&
        indexFieldText(line.fields[static_cast<std::size_t>(kFieldName)]) == installerName_) {
        installerCount_ = 1;
        return;
    }
    builder_->addEntry(line);
}

BuiltTree TreeRowMaker::finish() {
    // Lines without the installer's, header included.
    return builder_->take(installerCount_, iconModeFor(entries_ + 1 - installerCount_));
}

IconMode iconModeFor(int lines) {
    if (lines < 1024)
        return IconMode::ShellIcons;
    return lines > 4096 ? IconMode::NoIcons : IconMode::FixedIcons;
}

int progressStepFor(int lines) {
    if (lines > 20000)
        return 500;
    return lines > 2000 ? 200 : 100;
}

BuiltTree buildTreeRows(IndexTable& index, const QString& installerName,
                        const std::function<void(int percent)>& progress) {
    if (index.makesTreeRows()) {
        const int rows = index.rows();
        BuiltTree built = index.takeTreeRows();
        // The rows were made as the lines were read; the page still shows the steps of the
        // build, at the lines a build from the text shows them.
        const int lines = rows - built.installerCount;
        const int step = progressStepFor(lines);
        if (progress) {
            for (int i = step; i < lines; i += step)
                progress(static_cast<int>(static_cast<std::int64_t>(i) * 100 / (lines - 1)));
        }
        return built;
    }
    const int installer = index.rows() > 1 && index.cell(1, kFieldName) == installerName ? 1 : 0;
    // Lines without the installer's, header included.
    const int lines = index.rows() - installer;
    TreeRowMaker maker(installerName, static_cast<std::size_t>(std::max(lines - 1, 0)));
    if (installer == 1)
        maker.addEntry(index.lineBytes(1));
    const int step = progressStepFor(lines);
    int sinceUpdate = 0;
    for (int i = 1; i < lines; ++i) {
        if (++sinceUpdate == step) {
            sinceUpdate = 0;
            // The lines behind are done with: the tree takes their place in memory.
            index.releaseEntriesBefore(i + installer);
            if (progress)
                progress(static_cast<int>(static_cast<std::int64_t>(i) * 100 / (lines - 1)));
        }
        maker.addEntry(index.lineBytes(i + installer));
    }
    return maker.finish();
}

} // namespace restore

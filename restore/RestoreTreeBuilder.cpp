#include "restore/RestoreTreeBuilder.h"

#include "core/files/FileTypeNames.h"
#include "core/files/MappedBytes.h"
#include "core/grids/SharedTextBlocks.h"
#include "core/texts/PathParts.h"

#include <QHash>

#include <algorithm>

namespace restore {

namespace {

using core::DiscPath;

// The names of a tree live and go together: blocks of 4 MiB, filled with fewer page faults.
constexpr qsizetype kNameBlockChars = qsizetype{2} << 20;

QString threeDigits(std::int64_t number) {
    const QString digits = QStringLiteral("%1").arg(
        static_cast<qlonglong>(number < 0 ? -number : number), 3, 10, QLatin1Char('0'));
    return number < 0 ? u'-' + digits : digits;
}

int toInt(std::int64_t number) {
    return static_cast<int>(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX));
}

class Builder {
public:
    Builder(const IndexTable& index, int skipped, IconMode mode)
        : index_(index), skipped_(skipped), mode_(mode),
          // The type name of a file without extension, and of a folder.
          plainTypeName_(core::typeNameForFileName(QStringLiteral("Dummy"))) {
        rows_.reserve(static_cast<std::size_t>(std::max(lines() - 1, 0)));
        core::preferLargePages(rows_.data(), rows_.capacity() * sizeof(RestoreTreeRow));
    }

    // Entry i of the lines that remain once the installer line is left out.
    void addEntry(int i);

    BuiltTree take(int installerCount) {
        return {std::move(rows_), installerCount, maxOutlineLevel_};
    }

private:
    int line(int i) const { return i + skipped_; }
    std::int64_t number(int i, int f) const { return index_.number(line(i), f); }
    int lines() const { return index_.rows() - skipped_; }

    QString pieceDiscs(int i, std::int64_t pieces) const;
    void fillFileLook(RestoreTreeRow& row);
    void widenFolders(RestoreTreeRow& row, int r);
    int folderAt(int level) const {
        return level >= 0 && level < static_cast<int>(folderRowByLevel_.size())
                   ? folderRowByLevel_[static_cast<std::size_t>(level)]
                   : 0;
    }
    const QString& typeNameOf(QStringView extension);
    // One text shared by every row that shows it (disc numbers).
    const QString& shared(QByteArrayView bytes);
    // The leaf name of a row shown by `display`, whose trailing "\" is left out when
    // `chopped`.
    QString nameOf(const QString& display, bool chopped);

    const IndexTable& index_;
    const int skipped_;
    const IconMode mode_;
    const QString plainTypeName_;
    std::vector<RestoreTreeRow> rows_;
    std::vector<int> folderRowByLevel_; // grows with the depth: no level is out of reach
    std::int16_t maxOutlineLevel_ = -1;
    int runningDisc_ = 1;
    bool firstFile_ = true;
    QString previousExtension_;
    QString previousTypeName_;
    QString iconName_;
    QHash<QString, QString> typeNames_; // by extension: one desktop lookup per extension
    QHash<QByteArray, QString> texts_;
    QByteArray lastSharedKey_;
    QString lastShared_;
    // The names of the rows: a million of them would cost a memory block each.
    core::SharedTextBlocks names_{kNameBlockChars};
};

QString Builder::pieceDiscs(int i, std::int64_t pieces) const {
    QString discs;
    for (std::int64_t k = 1; k <= pieces && i + k < lines(); ++k)
        discs += threeDigits(number(toInt(i + k), kFieldDisc));
    return discs;
}

QString Builder::nameOf(const QString& display, bool chopped) {
    QStringView name(display);
    if (chopped)
        name.chop(1);
    // As fileNamePart: the text after the last "\", the whole path when that is empty.
    const qsizetype after = name.lastIndexOf(u'\\') + 1;
    if (after < name.size())
        name = name.mid(after);
    return chopped ? names_.add(name)
                   : core::SharedTextBlocks::tail(display, display.size() - name.size());
}

// The extension of a name as extensionPart gives it, without a copy.
QStringView extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : QStringView(name).mid(dot);
}

const QString& Builder::typeNameOf(QStringView extension) {
    // The key only borrows the name's characters for the lookup.
    const QString key = QString::fromRawData(extension.data(), extension.size());
    auto found = typeNames_.constFind(key);
    if (found == typeNames_.constEnd()) {
        const QString owned = extension.toString();
        found = typeNames_.insert(owned, core::getExtensionDescription(owned, plainTypeName_));
    }
    return *found;
}

const QString& Builder::shared(QByteArrayView bytes) {
    // Rows follow each other on one disc: the text before is mostly the one asked for.
    if (!lastSharedKey_.isNull() && bytes == lastSharedKey_)
        return lastShared_;
    const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
    auto found = texts_.constFind(key);
    if (found == texts_.constEnd())
        found = texts_.insert(bytes.toByteArray(), indexFieldText(bytes));
    lastSharedKey_ = found.key();
    lastShared_ = *found;
    return lastShared_;
}

void Builder::fillFileLook(RestoreTreeRow& row) {
    const QStringView extension = extensionOf(row.name);
    const bool newExtension = firstFile_ || extension != previousExtension_;
    if (mode_ == IconMode::ShellIcons) {
        // One look per run of rows with the same extension: the first row's.
        if (newExtension)
            iconName_ = row.name;
        row.icon = RowIcon::Shell;
        row.setIconName(iconName_);
    } else if (mode_ == IconMode::FixedIcons) {
        row.icon =
            extension.compare(u".EXE", Qt::CaseInsensitive) == 0 ? RowIcon::Program : RowIcon::File;
    }
    firstFile_ = false;
    if (newExtension) {
        previousExtension_.resize(0); // keeps its memory for the next extension
        previousExtension_.append(extension);
        previousTypeName_ = typeNameOf(extension);
    }
    row.typeName = previousTypeName_;
}

void Builder::widenFolders(RestoreTreeRow& row, int r) {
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
        if (r != p + 1 || split)
            folder.discText = QString::number(folder.disc) + u'-' + last;
        else
            folder.discText = last;
    }
}

void Builder::addEntry(int i) {
    const IndexLineBytes fields = index_.lineBytes(line(i));
    const auto field = [&fields](int f) {
        return fields.fields[static_cast<std::size_t>(f)];
    };
    const std::int64_t type = leadingNumber64(field(kFieldType));
    if (type > kKindSplitFile)
        return; // a piece: its disc is gathered by its split file
    RestoreTreeRow row;
    row.kind = toInt(type);
    // The names exactly as written, as the load checked them: a name may begin or end with a
    // blank.
    const QByteArrayView origin = field(kFieldOrigin);
    row.pathOnDisc = names_.addUtf8(field(kFieldName));
    if (origin != field(kFieldName)) {
        const QString originName = names_.addUtf8(origin);
        if (originName != row.pathOnDisc)
            row.setOriginName(originName);
    }
    const QString& display = row.originName().isEmpty() ? row.pathOnDisc : row.originName();
    const bool split = row.kind == kKindSplitFile;
    if (split) {
        row.pieceCount =
            toInt(std::clamp<std::int64_t>(leadingNumber64(field(kFieldSplit)), 0, INT16_MAX));
        row.setPieceDiscs(pieceDiscs(i, row.pieceCount));
    }
    row.level = DiscPath.pathDepth(display);
    const bool chopped = display.endsWith(u'\\');
    const bool folder = chopped && !split;
    row.disc = toInt(leadingNumber64(field(kFieldDisc)));
    if (split) {
        const QString start = indexFieldText(field(kFieldStart));
        const QString end = indexFieldText(field(kFieldEnd));
        row.discText = start == end ? start : start + u'-' + end;
        row.firstDisc = toInt(leadingNumber64(field(kFieldStart)));
        row.lastDisc = toInt(leadingNumber64(field(kFieldEnd)));
    } else {
        row.discText = shared(field(kFieldDisc));
        row.firstDisc = row.lastDisc = row.disc;
    }
    row.name = nameOf(display, chopped);
    const QByteArrayView modified = field(kFieldModified);
    row.modified = static_cast<std::uint64_t>(std::max<std::int64_t>(leadingNumber64(modified), 0));
    row.modifiedIsStamp =
        modified.size() == 14 &&
        std::all_of(modified.begin(), modified.end(), [](char c) { return c >= '0' && c <= '9'; });
    row.size = leadingNumber64(field(kFieldSize));

    const int r = static_cast<int>(rows_.size()) + 1;
    if (folder) {
        if (mode_ != IconMode::NoIcons)
            row.icon = RowIcon::Folder;
        row.typeName = core::kFolderTypeName;
        row.ownRow = r;
        const auto level = static_cast<std::size_t>(row.level);
        if (folderRowByLevel_.size() <= level)
            folderRowByLevel_.resize(level + 1, 0);
        folderRowByLevel_[level] = r;
    } else {
        fillFileLook(row);
    }
    widenFolders(row, r);
    maxOutlineLevel_ = static_cast<std::int16_t>(
        std::max<int>(maxOutlineLevel_, std::min<int>(row.level, INT16_MAX)));
    rows_.push_back(std::move(row));
}

} // namespace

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
    const int installer = index.rows() > 1 && index.cell(1, kFieldName) == installerName ? 1 : 0;
    // Lines without the installer's, header included.
    const int lines = index.rows() - installer;
    Builder builder(index, installer, iconModeFor(lines));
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
        builder.addEntry(i);
    }
    return builder.take(installer);
}

} // namespace restore

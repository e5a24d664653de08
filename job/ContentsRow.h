#pragma once
// One item of a backup job as the contents grid shows it: what the user chose (kind,
// name on disc, source path, include-subfolder box) and what was found at the source
// when the row was last filled (size, type, date, or that the source is missing).

#include "core/discs/SourcePlace.h"
#include "core/gridfile/GridFile.h"

#include <QDateTime>
#include <QString>

namespace job {

// The kind code of a row: "1" a file, "0" a folder.
enum class ItemKind { Folder = 0, File = 1 };

// The date cell of a row whose source is not there.
inline const QString kNotExisting = QStringLiteral("<Not Existing>");

struct ContentsRow {
    ItemKind kind = ItemKind::File;
    QString nameOnDisc;
    QString sourcePath; // as the user gave it or the job file holds it
    // The include-subfolder box: None for a row without one (files), else ticked or not.
    core::CellCheck includeSubfolders = core::CellCheck::None;

    // Filled from the source: where sourcePath leads, read from it when the row was filled
    // (nothing when it names no place: no full path of this machine, no disc place), and what
    // was found there. A missing source shows its name and date in bold.
    std::optional<core::SourcePlace> source;
    bool missing = false;
    QString sizeText;     // files only: the size with units
    QString typeName;     // of the source, or of the name when the source is missing
    QString modifiedText; // the date as the grid shows it, or kNotExisting
    QDateTime modified;   // the same moment, for sorting; invalid when unknown

    bool isOnDisc() const { return source && std::holds_alternative<core::DiscPlace>(*source); }
    // The source as a full path of this machine; nothing for any other source.
    const QString* nativePath() const { return source ? std::get_if<QString>(&*source) : nullptr; }

    bool hasIncludeBox() const { return includeSubfolders != core::CellCheck::None; }
    bool includesSubfolders() const { return includeSubfolders == core::CellCheck::Checked; }
};

} // namespace job

/*
 * Gives each row's columns from where the row keeps them: the leaf name as UTF-8 bytes in its
 * build's blocks, the Name on Disc made from the folder's path and that name, and the disc and
 * type texts looked up by place in the shared tables or read from the extras.
 */
#include "restore/RestoreTreeRow.h"

#include "restore/IndexTable.h"

#include <cstring>

namespace restore {

QByteArrayView RestoreTreeRow::nameBytes() const {
    if (nameLength_ != kLongName)
        return {name_, nameLength_};
    // A long name's length sits in the 4 bytes before its bytes; memcpy reads them whatever their
    // alignment.
    std::uint32_t length = 0;
    std::memcpy(&length, name_ - sizeof length, sizeof length);
    return {name_, static_cast<qsizetype>(length)};
}

QString RestoreTreeRow::name() const {
    return indexFieldText(nameBytes());
}

void RestoreTreeRow::readName(QString& text) const {
    readIndexFieldText(nameBytes(), text);
}

// For folder path "A\" and name "b", FolderAndName gives "A\b" and FolderNameAndSeparator gives
// "A\b\".
QString RestoreTreeRow::pathOnDisc() const {
    switch (pathForm_) {
    case PathForm::FolderAndName:
        return folder_->path + name();
    case PathForm::FolderNameAndSeparator:
        return folder_->path + name() + u'\\';
    case PathForm::Extras:
        break;
    }
    return extras_ ? extras_->pathOnDisc : QString();
}

void RestoreTreeRow::setPathOnDisc(const QString& path) {
    // Once the form is Extras, an empty path with no extras makes pathOnDisc return "".
    pathForm_ = PathForm::Extras;
    setExtra(&RestoreTreeRowExtras::pathOnDisc, path);
}

const QString& RestoreTreeRow::tableText(std::vector<QString> RestoreRowTables::*table,
                                         std::uint16_t place,
                                         QString RestoreTreeRowExtras::*extra) const {
    // The table is read only when the place is not kInExtras and the folder has tables.
    if (place != kInExtras && folder_ && folder_->tables)
        return (folder_->tables.data()->*table)[place];
    return extras_ ? extras_.data()->*extra : noText();
}

const QString& RestoreTreeRow::discText() const {
    return tableText(&RestoreRowTables::discTexts, discText_, &RestoreTreeRowExtras::discText);
}

void RestoreTreeRow::setDiscText(const QString& text) {
    discText_ = kInExtras;
    setExtra(&RestoreTreeRowExtras::discText, text);
}

const QString& RestoreTreeRow::typeName() const {
    return tableText(&RestoreRowTables::typeNames, typeName_, &RestoreTreeRowExtras::typeName);
}

} // namespace restore

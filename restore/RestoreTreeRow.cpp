#include "restore/RestoreTreeRow.h"

namespace restore {

QString RestoreTreeRow::pathOnDisc() const {
    switch (pathForm_) {
    case PathForm::FolderAndName:
        return folder_->path.isEmpty() ? name : folder_->path + name;
    case PathForm::FolderNameAndSeparator:
        return folder_->path + name + u'\\';
    case PathForm::Extras:
        break;
    }
    return extras_ ? extras_->pathOnDisc : QString();
}

void RestoreTreeRow::setPathOnDisc(const QString& path) {
    pathForm_ = PathForm::Extras;
    setExtra(&RestoreTreeRowExtras::pathOnDisc, path);
}

const QString& RestoreTreeRow::tableText(std::vector<QString> RestoreRowTables::*table,
                                         std::uint16_t place,
                                         QString RestoreTreeRowExtras::*extra) const {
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

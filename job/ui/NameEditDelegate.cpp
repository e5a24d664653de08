/*
 * Gives the contents grid's Name column a frameless line edit capped at kNameOnDiscMaxLength, with
 * refused characters blocked as typed. Every other column gets the default editor. The key filter,
 * which lets Enter through, is parented to the editor and deleted with it.
 */
#include "job/ui/NameEditDelegate.h"

#include "job/ContentsColumn.h"
#include "job/JobOptionRules.h"
#include "job/ui/RefusedKeyFilter.h"

#include <QLineEdit>

namespace job::ui {

NameEditDelegate::NameEditDelegate(const QString& invalidNameChars, QObject* parent)
    : QStyledItemDelegate(parent), invalidNameChars_(invalidNameChars) {}

QWidget* NameEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (static_cast<ContentsColumn>(index.column()) != ContentsColumn::Name)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setMaxLength(kNameOnDiscMaxLength);
    editor->installEventFilter(new RefusedKeyFilter(invalidNameChars_, false, editor));
    return editor;
}

} // namespace job::ui

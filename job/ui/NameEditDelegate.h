#pragma once
// The Name on Disc editor of the contents grid: at most 107 characters, the invalid
// name characters refused as typed.

#include <QStyledItemDelegate>

namespace job::ui {

class NameEditDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    NameEditDelegate(const QString& invalidNameChars, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    QString invalidNameChars_;
};

} // namespace job::ui

#pragma once
// Draws a cell's percentage (from a role of the model) as a green bar behind its text; the
// bar stops at the cell's width however far the value passes 100.

#include <QStyledItemDelegate>

namespace job::ui {

class FillBarDelegate final : public QStyledItemDelegate {
public:
    FillBarDelegate(int percentRole, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), percentRole_(percentRole) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int percentRole_;
};

} // namespace job::ui

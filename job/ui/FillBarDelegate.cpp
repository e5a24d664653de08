/*
 * Paints a green bar behind a cell's normal text, its width taken from a percentage the model
 * serves under the role given at construction.
 */
#include "job/ui/FillBarDelegate.h"

#include <QPainter>

#include <algorithm>

namespace job::ui {

namespace {

const QColor kBarColour(0, 255, 0);

} // namespace

void FillBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const int percent = std::clamp(index.data(percentRole_).toInt(), 0, 100);
    QRect bar = option.rect.adjusted(1, 1, -1, -1);
    // With 200 px inside the border and 73%, the bar is 146 px wide.
    bar.setWidth(bar.width() * percent / 100);
    painter->fillRect(bar, kBarColour);
    QStyleOptionViewItem text = option;
    text.backgroundBrush = Qt::NoBrush;
    QStyledItemDelegate::paint(painter, text, index);
}

} // namespace job::ui

/*
 * Paints a framed, fixed-height title cell: a highlight bar fills percent_ of the inner width from
 * the left, with the title in bold over it.
 */
#include "restore/ui/FloodCell.h"

#include <QPainter>

#include <algorithm>

namespace restore::ui {

FloodCell::FloodCell(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FloodCell::setTitle(const QString& text, int percent) {
    text_ = text;
    percent_ = std::clamp(percent, 0, 100);
    update();
}

QSize FloodCell::sizeHint() const {
    // About forty average characters wide, and one line high plus 8 pixels.
    return {fontMetrics().averageCharWidth() * 40, fontMetrics().height() + 8};
}

void FloodCell::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect().adjusted(2, 2, -2, -2);
    if (percent_ > 0) {
        QRect flood = inside;
        // Integer width: an inner width of 300 at 40 percent fills 120 pixels, and 0 draws no bar.
        flood.setWidth(inside.width() * percent_ / 100);
        painter.fillRect(flood, palette().highlight());
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().windowText().color());
    painter.drawText(inside.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

} // namespace restore::ui

#include "LayoutFaults.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <vector>

namespace vorkan2test {
namespace {

QString nameOf(const QWidget* widget) {
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u'#' + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += QStringLiteral(" '%1'").arg(button->text());
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        name += QStringLiteral(" '%1'").arg(label->text().left(30));
    return name;
}

QString rectText(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// The inside of an item view or a scroll area belongs to it: its viewport, bars and
// header are placed by the view, and what it scrolls may lie outside on purpose.
bool insideScrollArea(const QWidget* widget, const QWidget& window) {
    for (const QWidget* up = widget->parentWidget(); up && up != &window; up = up->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(up))
            return true;
    return false;
}

// A tab bar stands on the frame of its tab widget's pages by the style's design.
bool tabBarOnItsPages(const QWidget* a, const QWidget* b) {
    const auto* bar = qobject_cast<const QTabBar*>(a);
    return bar && qobject_cast<const QTabWidget*>(bar->parentWidget()) &&
           b->parentWidget() == bar->parentWidget();
}

// The room a widget's text (and picture) needs; an empty size for widgets without one.
// A push button's own hint includes the style's smallest button width, which a button
// with a short caption may go below on purpose.
QSize textRoom(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->wordWrap() || label->text().isEmpty() ? QSize() : label->minimumSizeHint();
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        if (!button->icon().isNull())
            text.rwidth() += button->iconSize().width() + 4;
        return text + QSize(8, 4);
    }
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget))
        return widget->minimumSizeHint();
    return {};
}

} // namespace

QStringList layoutFaults(const QWidget& window) {
    QStringList faults;
    if (const QLayout* layout = window.layout()) {
        const QSize minimum = window.minimumSizeHint();
        int height = minimum.height();
        if (layout->hasHeightForWidth())
            height = qMax(height, layout->totalHeightForWidth(window.width()));
        if (window.width() < minimum.width() || window.height() < height)
            faults << QStringLiteral("the window is %1x%2, its layout needs %3x%4")
                          .arg(window.width())
                          .arg(window.height())
                          .arg(minimum.width())
                          .arg(height);
    }
    struct Placed {
        const QWidget* widget;
        QRect rect; // in the window
    };
    std::vector<Placed> placed;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(&window) || widget->size().isEmpty() ||
            insideScrollArea(widget, window))
            continue;
        const QRect rect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        placed.push_back({widget, rect});
        if (!window.rect().contains(rect))
            faults << QStringLiteral("%1 at %2 is outside the window")
                          .arg(nameOf(widget), rectText(rect));
        else if (!widget->parentWidget()->rect().contains(widget->geometry()))
            faults << QStringLiteral("%1 at %2 is clipped by %3")
                          .arg(nameOf(widget), rectText(rect), nameOf(widget->parentWidget()));
        // A push button may go below the style's smallest button width on purpose (see
        // textRoom); a combo box's line edit is placed inside the box by the box itself; a
        // label without text (a picture) is sized by its picture, not by the font.
        const QSize minimum = widget->minimumSizeHint();
        const auto* textless = qobject_cast<const QLabel*>(widget);
        if (minimum.isValid() && !qobject_cast<const QPushButton*>(widget) &&
            !(textless && textless->text().isEmpty()) &&
            !qobject_cast<const QComboBox*>(widget->parentWidget()) &&
            (widget->width() < minimum.width() || widget->height() < minimum.height()))
            faults << QStringLiteral("%1 is %2x%3, less than its minimum size hint %4x%5")
                          .arg(nameOf(widget))
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(minimum.width())
                          .arg(minimum.height());
        if (const auto* label = qobject_cast<const QLabel*>(widget);
            label && label->wordWrap() && label->heightForWidth(label->width()) > label->height())
            faults << QStringLiteral("%1 is %2x%3, its wrapped text needs a height of %4")
                          .arg(nameOf(widget))
                          .arg(widget->width())
                          .arg(widget->height())
                          .arg(label->heightForWidth(label->width()));
        const QSize needed = textRoom(widget);
        if (needed.isValid()) {
            if (widget->width() < needed.width() || widget->height() < needed.height())
                faults << QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                              .arg(nameOf(widget))
                              .arg(widget->width())
                              .arg(widget->height())
                              .arg(needed.width())
                              .arg(needed.height());
        }
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget) ||
                !a.rect.intersects(b.rect) || tabBarOnItsPages(a.widget, b.widget) ||
                tabBarOnItsPages(b.widget, a.widget))
                continue;
            faults << QStringLiteral("%1 at %2 overlaps %3 at %4")
                          .arg(nameOf(a.widget), rectText(a.rect), nameOf(b.widget),
                               rectText(b.rect));
        }
    }
    return faults;
}

} // namespace vorkan2test

/*
 * Installs one application-wide event filter that catches each top-level widget's show event and
 * grows the window to what its layout asks for. The filter lasts as long as this object. The
 * constructor installs it on the application instance, and the destructor removes it if the
 * application still exists.
 */
#include "core/ui/WindowMinimumSize.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace core {

WindowMinimumSize::WindowMinimumSize(QObject* parent) : QObject(parent) {
    // A QApplication must already exist when this object is constructed.
    QApplication::instance()->installEventFilter(this);
}

WindowMinimumSize::~WindowMinimumSize() {
    if (QCoreApplication* app = QApplication::instance())
        app->removeEventFilter(this);
}

void WindowMinimumSize::growToLayout(QWidget& window) {
    QLayout* layout = window.layout();
    if (!layout)
        return;
    // activate() brings the layout's size hints up to date before they are read.
    layout->activate();
    QSize needed = window.size().expandedTo(window.minimumSizeHint());
    // With wrapped text, the height needed at the chosen width can exceed the minimum size hint.
    // Example: a 400x200 window whose layout needs 260 pixels at width 400 grows to 400x260.
    if (layout->hasHeightForWidth())
        needed.setHeight(qMax(needed.height(), layout->totalHeightForWidth(needed.width())));
    // Because expandedTo starts from the current size, the window can only grow here, up to its
    // maximum size.
    needed = needed.boundedTo(window.maximumSize());
    if (needed != window.size())
        window.resize(needed);
}

bool WindowMinimumSize::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window is mapped, with the style and fonts applied.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Maximized and full-screen windows are left alone.
        if (widget->isWindow() &&
            !(widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            growToLayout(*widget);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace core

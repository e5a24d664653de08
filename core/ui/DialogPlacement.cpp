/*
 * Sizes a dialog, then centres its frame on its parent's screen, or the primary screen, shifted
 * left and up by twip offsets; on Wayland only the sizing happens.
 */
#include "core/ui/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace core {

void placeDialogOnScreen(QWidget& dialog, double leftTwips, double upTwips) {
    dialog.adjustSize();
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
        return;
    const QWidget* parent = dialog.parentWidget();
    const QScreen* screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // At 96 logical dots per inch this is 15 twips per pixel, so a leftTwips of 1500 moves the
    // dialog 100 pixels left.
    const double twipsPerPixel = 1440.0 / screen->logicalDotsPerInchX();
    const QRect area = screen->geometry();
    const QSize frame = dialog.frameGeometry().size();
    const int left =
        area.x() + (area.width() - frame.width()) / 2 - qRound(leftTwips / twipsPerPixel);
    const int top =
        area.y() + (area.height() - frame.height()) / 2 - qRound(upTwips / twipsPerPixel);
    // Never off the screen's top-left corner, where the caption could not be reached.
    dialog.move(qMax(area.x(), left), qMax(area.y(), top));
}

} // namespace core

#pragma once
// Every window and dialog of the program opens at no less than its layout's minimum size
// hint (and, where wrapped text makes its height depend on its width, the height its layout
// needs at its width), under the fonts of the machine. A dialog sized in its constructor was
// sized before the style and the desktop's fonts applied; the size is checked again at the
// moment it shows, for the windows of every subsystem.

#include <QObject>

class QWidget;

namespace core {

class WindowMinimumSize final : public QObject {
    Q_OBJECT

public:
    // Watches every window of the application while it lives.
    explicit WindowMinimumSize(QObject* parent = nullptr);
    ~WindowMinimumSize() override;

    // Grows the window to what its layout needs; nothing for a window without a layout.
    static void growToLayout(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace core

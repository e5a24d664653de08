#pragma once
// What a subsystem puts into a wizard page of the main window (the backup page's job
// steps, the restore page's index and selection step): the widgets of the steps before
// the last one, which the window shows when the wizard stands on them. The last step, the
// bottom buttons and the action lists are the window's own. The program creates one per
// page from the subsystem's widgets, so the core never depends on them.

#include <QObject>
#include <QPoint>
#include <QString>

class QHeaderView;
class QWidget;

namespace shell::ui {

class WizardPageWidgets : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The widget of step 0 or 1; nullptr leaves that step empty. The window takes it in.
    virtual QWidget* stepWidget(int step) = 0;

    // The device button of a step (the picture button "Click to set device"); a page
    // without a place for it leaves it out.
    virtual void placeDeviceButton(QWidget* button) { (void)button; }

    // The page's main grid, whose columns the window fits as it gives the grid room: the
    // backup contents grid from its Name on Disc column (size and type follow). No header:
    // nothing to fit.
    struct FittedGrid {
        QHeaderView* header = nullptr;
        int firstColumn = 0;
    };
    virtual FittedGrid fittedGrid() { return {}; }

signals:
    // A right click on the page's grid or tree: the window pops the page's menu up.
    void contextMenuRequested(const QPoint& globalPos);
    // A help button of the page: the topic to open.
    void helpRequested(const QString& topic);
};

} // namespace shell::ui

#include "core/ui/DropDownButton.h"

#include <QCursor>
#include <QMenu>

namespace core {

DropDownButton::DropDownButton(const QString& caption, QWidget* parent)
    : QToolButton(parent), menu_(new QMenu(this)) {
    setText(caption);
    setMenu(menu_);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(menu_, &QMenu::aboutToShow, this, &DropDownButton::opening);
}

void DropDownButton::addItem(int id, const QString& caption) {
    QAction* action = menu_->addAction(caption);
    connect(action, &QAction::triggered, this, [this, id] {
        emit itemChosen(id);
        // A dialog the item opened kept the mouse's leaving from the button: without this
        // it would stay drawn raised, as if pressed, after the dialog has closed.
        setAttribute(Qt::WA_UnderMouse, rect().contains(mapFromGlobal(QCursor::pos())));
        update();
    });
    items_[id] = action;
}

void DropDownButton::addSeparator() {
    menu_->addSeparator();
}

void DropDownButton::setItemEnabled(int id, bool enabled) {
    if (QAction* action = item(id))
        action->setEnabled(enabled);
}

void DropDownButton::setItemVisible(int id, bool visible) {
    if (QAction* action = item(id))
        action->setVisible(visible);
}

bool DropDownButton::isItemEnabled(int id) const {
    const QAction* action = item(id);
    return action && action->isEnabled();
}

QAction* DropDownButton::item(int id) const {
    const auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second;
}

} // namespace core

#pragma once
// A command button with a drop-down list of items addressed by number. Just before the
// list shows, `opening` lets the owner set which items are enabled and visible; a
// chosen item arrives as `itemChosen` with its number.

#include <QToolButton>

#include <map>

class QAction;
class QMenu;

namespace core {

class DropDownButton : public QToolButton {
    Q_OBJECT

public:
    explicit DropDownButton(const QString& caption, QWidget* parent = nullptr);

    void addItem(int id, const QString& caption);
    void addSeparator();

    void setItemEnabled(int id, bool enabled);
    void setItemVisible(int id, bool visible);
    bool isItemEnabled(int id) const;

    // The item's action (tests trigger it); nullptr for an unknown number.
    QAction* item(int id) const;

    QMenu& list() const { return *menu_; }

signals:
    void opening();
    void itemChosen(int id);

private:
    QMenu* menu_;
    std::map<int, QAction*> items_;
};

} // namespace core

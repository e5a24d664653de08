#pragma once
// A task pane: a column of groups down the side of a page, each with a header (picture
// and title) and its items below: links, and holders that carry a panel of controls.
// A click on an item, or on a holder outside its controls, arrives as itemClick with the
// item's key. Pictures are kept under keys, as groups and items name them.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <map>

class QToolButton;
class QVBoxLayout;

namespace core {

class TaskPane final : public QWidget {
    Q_OBJECT

public:
    explicit TaskPane(QWidget* parent = nullptr);

    void setIcon(const QString& iconKey, const QIcon& icon);

    // special: the group stands out from the others (the pane's main group).
    void addGroup(const QString& key, const QString& title, const QString& iconKey, bool special);

    // A link in the group added last. tip: rich text; "" for none. strong: a bold caption.
    QToolButton* addLink(const QString& key, const QString& caption, const QString& iconKey,
                         const QString& tip, bool strong);

    // A holder for panel in the group added last; the panel takes the group's background.
    QWidget* addHolder(const QString& key, QWidget* panel);

    // The item with the key; nullptr when there is none.
    QWidget* item(const QString& key) const;
    // The background of the groups' items.
    QColor itemBackground() const;

signals:
    void itemClick(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* layout_;
    QVBoxLayout* group_ = nullptr; // the items of the group added last
    std::map<QString, QIcon> icons_;
    std::map<QString, QWidget*> items_;
    std::map<QObject*, QString> holders_;
};

} // namespace core

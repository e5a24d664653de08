#pragma once
// The restore tree's view: check boxes, the hidden columns hidden, the columns beside the
// name as wide as their content (fitted again when the rows or the font change) and the name
// taking the room left, the page's expand, collapse and reveal commands, and one tooltip for
// the whole tree that follows the current cell (a nested row's path, or a text too wide for
// its column) and goes away when the pointer moves to another row or the tree scrolls.

#include <QTreeView>

namespace restore {
class RestorePageModel;
}

namespace restore::ui {

class RestoreTreeModel;

class RestoreTreeView final : public QTreeView {
    Q_OBJECT

public:
    explicit RestoreTreeView(RestorePageModel& page, QWidget* parent = nullptr);

    RestoreTreeModel& treeModel() const { return *model_; }
    // The tooltip the current cell gives; "" for none.
    QString currentToolTip() const { return toolTip_; }

    // Disc#, Size, Type and Modified as wide as their widest text, the rows in view and
    // the rows out of view alike; Type at most 32 characters.
    void fitColumnsToContent();

    void expandEverything();
    void collapseToTop();
    void reveal(int row);

protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    bool wider(const QModelIndex& index) const;

    RestorePageModel& page_;
    RestoreTreeModel* model_;
    QString toolTip_;
};

} // namespace restore::ui

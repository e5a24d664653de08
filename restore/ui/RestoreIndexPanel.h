#pragma once
// The restore page's first step ("Read Index and Select Files"): the title cell over the
// restore tree, the information lines under it, the target folder with its Browse button,
// the page's buttons and the restore options. Every control passes what the user does to
// the page and shows what the page holds.

#include <QWidget>

#include <array>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace restore {
class RestorePageModel;
}

namespace restore::ui {

class FloodCell;
class RestoreTreeView;
class RowIcons;

class RestoreIndexPanel final : public QWidget {
    Q_OBJECT

public:
    explicit RestoreIndexPanel(RestorePageModel& page, QWidget* parent = nullptr);
    ~RestoreIndexPanel() override;

    RestoreTreeView* treeView() const { return tree_; }
    FloodCell* titleCell() const { return title_; }
    QLineEdit* targetCell() const { return target_; }
    QLabel* infoText(int row) const { return infoTexts_[static_cast<std::size_t>(row)]; }

    enum class Button {
        LoadDisc,
        ReadIndex,
        SelectAll,
        Invert,
        Expand,
        Collapse,
        Find,
        FindNext,
        Browse,
    };
    QPushButton* button(Button which) const;

private:
    QWidget* buildTreeArea();
    QWidget* buildTargetRow();
    QWidget* buildButtonColumn();
    QWidget* buildOptions();
    void bindPage();
    void showTitle();
    void showInfo();
    void showButtons();
    void showTarget();
    void showOptions();
    void readOptions();
    void targetEditStarted();
    void targetEdited();

    RestorePageModel& page_;
    std::unique_ptr<RowIcons> icons_;
    FloodCell* title_ = nullptr;
    RestoreTreeView* tree_ = nullptr;
    std::array<QLabel*, 3> infoIcons_{};
    std::array<QLabel*, 3> infoTexts_{};
    QLineEdit* target_ = nullptr;
    std::array<QPushButton*, 9> buttons_{};
    std::array<QRadioButton*, 4> replaceModes_{};
    QCheckBox* onlyFiles_ = nullptr;
    QCheckBox* skipSystem_ = nullptr;
    QCheckBox* skipOpen_ = nullptr;
    bool editingTarget_ = false;
};

} // namespace restore::ui

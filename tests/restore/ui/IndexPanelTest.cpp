// The restore page's first step on screen (offscreen): what the panel shows of the page,
// the buttons and the options passing the user's clicks back, the typed target, the
// tree's reveal, expand, collapse and tooltip, and the page's menu from the tree.

#include "PageFixture.h"

#include "core/interfaces/MainPage.h"
#include "restore/ui/FloodCell.h"
#include "restore/ui/RestoreIndexPanel.h"
#include "restore/ui/RestorePageWidgets.h"
#include "restore/ui/RestoreTreeModel.h"
#include "restore/ui/RestoreTreeView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Button = restore::ui::RestoreIndexPanel::Button;
using restoretest::IndexLines;

// Each test runs against the page and the widgets from restoretest::PageFixture, which also
// supplies load, dir, folder, prompt and state; the panel here is the one RestorePageWidgets
// builds for that page.
class IndexPanel : public ::testing::Test, protected restoretest::PageFixture {
protected:
    // Sizing the panel to 900 by 600 and showing it gives the tree view real column widths, which
    // the tooltip test relies on when it narrows a column.
    IndexPanel() {
        widgets.panel()->resize(900, 600);
        widgets.panel()->show();
    }
    // The destructor body runs before the widgets member is destroyed, so the step widget for
    // core::kEditStep is deleted while widgets still exists.
    ~IndexPanel() override { delete widgets.stepWidget(core::kEditStep); }

    restore::ui::RestoreIndexPanel& panel() { return *widgets.panel(); }
    restore::ui::RestoreTreeView& view() { return *panel().treeView(); }
    // Rows are numbered from 1 in tree order, as in the comments of loadNested; cell(5), for
    // example, is Docs\d.txt in column 0.
    QModelIndex cell(int row, int column = 0) { return view().treeModel().indexOfRow(row, column); }

    // The backslash paths make the outline. Photos (1) holds Trip (2), which holds beach.jpg (3).
    // Docs (4) holds d.txt (5), and notes.txt (6) sits at the top, so the root has three rows.
    void loadNested() {
        load(IndexLines()
                 .folder(QStringLiteral("Photos\\"))                  // 1
                 .folder(QStringLiteral("Photos\\Trip\\"))            // 2
                 .file(QStringLiteral("Photos\\Trip\\beach.jpg"), 10) // 3
                 .folder(QStringLiteral("Docs\\"))                    // 4
                 .file(QStringLiteral("Docs\\d.txt"), 1)              // 5
                 .file(QStringLiteral("notes.txt"), 1));              // 6
    }

    // Built from page, which the PageFixture base sets up before any member, so page already
    // exists here.
    restore::ui::RestorePageWidgets widgets{page};
};

TEST_F(IndexPanel, ShowsThePage) {
    EXPECT_EQ(panel().titleCell()->text(), "Backup Index");
    // Before any index is loaded, only loading a disc is offered; selecting and finding stay
    // disabled.
    EXPECT_FALSE(panel().button(Button::SelectAll)->isEnabled());
    EXPECT_FALSE(panel().button(Button::Find)->isEnabled());
    EXPECT_TRUE(panel().button(Button::LoadDisc)->isEnabled());
    EXPECT_EQ(panel().button(Button::LoadDisc)->text(), "&Load Backup Disc...");
    EXPECT_EQ(panel().button(Button::LoadDisc)->toolTip(), "Load the backup disc #1 into drive");
    EXPECT_EQ(panel().button(Button::Find)->toolTip(), "Find specific file name");
    loadNested();
    EXPECT_EQ(panel().titleCell()->text(), "Backup index of \"Photos\"");
    EXPECT_EQ(panel().infoText(2)->text(), "Restore selected:  0 files, 0 KB.");
    EXPECT_TRUE(panel().button(Button::SelectAll)->isEnabled());
    EXPECT_TRUE(panel().button(Button::Expand)->isEnabled());
    EXPECT_FALSE(panel().button(Button::Invert)->isEnabled());
    for (int column = restore::kFirstHiddenColumn; column < restore::kTreeColumns; ++column)
        EXPECT_TRUE(view().isColumnHidden(column)) << column;
    EXPECT_EQ(view().treeModel().rowCount(), 3);

    panel().button(Button::SelectAll)->click();
    // SelectAll checks all six rows, folders included, while the info line counts only the three
    // files: beach.jpg, d.txt and notes.txt.
    EXPECT_EQ(page.tree().totals.checkedRowCount, 6);
    EXPECT_EQ(panel().infoText(2)->text(), "Restore selected:  3 files, 1 KB.");
    // Photos shows Checked because every row below it is checked.
    EXPECT_EQ(view().treeModel().data(cell(1), Qt::CheckStateRole).toInt(), Qt::Checked);
    // Invert was disabled while nothing was checked, and a disabled button ignores click(), so the
    // count falling to 0 shows that SelectAll enabled it.
    panel().button(Button::Invert)->click();
    EXPECT_EQ(page.tree().totals.checkedRowCount, 0);
}

TEST_F(IndexPanel, TheOptionsFollowThePageBothWays) {
    auto radios = panel().findChildren<QRadioButton*>();
    // The option group holds four radio buttons, and the second is checked before the page gives
    // any defaults.
    ASSERT_EQ(radios.size(), 4);
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_EQ(radios[2]->text(), "Replace existing file if date is older ");
    // Page to panel: these defaults move the check to the first radio button. Then panel to page:
    // clicking the fourth sets restoreMode to SkipExisting.
    page.applyRestoreDefaults(false, true, 0);
    EXPECT_TRUE(radios[0]->isChecked());
    radios[3]->click();
    EXPECT_EQ(page.options().restoreMode, restore::ReplaceMode::SkipExisting);
    // Clicking the box whose text starts with "Only restore file" turns onlyRestoreFile on in the
    // page's options.
    for (QCheckBox* box : panel().findChildren<QCheckBox*>()) {
        if (box->text().startsWith("Only restore file"))
            box->click();
    }
    EXPECT_TRUE(page.options().onlyRestoreFile);
    EXPECT_EQ(panel().findChild<QGroupBox*>()->title(), "Restore Options");
}

TEST_F(IndexPanel, ATypedTarget) {
    std::filesystem::create_directory(dir / "to");
    QLineEdit* target = panel().targetCell();
    // QLineEdit::setText emits no textEdited, so the lambda emits textEdited and editingFinished
    // by hand to play a user typing and then leaving the box.
    const auto type = [target](const QString& text) {
        target->setText(text);
        emit target->textEdited(text);
        emit target->editingFinished();
    };
    // The trailing slashes are dropped from both the box and the page's target, and the box gets a
    // tooltip.
    type(folder("to") + "//");
    EXPECT_EQ(target->text(), folder("to"));
    EXPECT_EQ(page.target().text(), folder("to"));
    EXPECT_FALSE(target->toolTip().isEmpty());

    // A folder that does not exist asks the prompt once and puts the old text back.
    type(folder("missing"));
    EXPECT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(target->text(), folder("to")); // the text from before the edit is back
    // The box's focus change ends the edit once more: nothing is asked again.
    emit target->editingFinished();
    EXPECT_EQ(prompt.requests().size(), 1u);

    // While an action runs the edit is taken back at once.
    state.gate.actionBusy = true;
    target->setText(folder("to") + "/x");
    emit target->textEdited(target->text());
    EXPECT_EQ(target->text(), folder("to"));
    emit target->editingFinished();
    EXPECT_EQ(prompt.requests().size(), 1u);
}

TEST_F(IndexPanel, RevealExpandsOnlyTheFoldersAboveTheMatch) {
    loadNested();
    view().collapseAll();
    // findText expands only Photos (1) and Trip (2), the folders above beach.jpg. It leaves Docs
    // (4) collapsed and makes row 3 current.
    ASSERT_TRUE(page.findText(QStringLiteral("beach"), 0));
    EXPECT_TRUE(view().isExpanded(cell(1)));
    EXPECT_TRUE(view().isExpanded(cell(2)));
    EXPECT_FALSE(view().isExpanded(cell(4)));
    EXPECT_EQ(restore::ui::RestoreTreeModel::treeRow(view().currentIndex()), 3);
}

TEST_F(IndexPanel, ExpandAndCollapse) {
    loadNested();
    panel().button(Button::Expand)->click();
    EXPECT_TRUE(view().isExpanded(cell(1)));
    EXPECT_TRUE(view().isExpanded(cell(2)));
    EXPECT_TRUE(view().isExpanded(cell(4)));
    // With d.txt (5) current, Collapse closes every folder and leaves row 1 current.
    view().setCurrentIndex(cell(5));
    panel().button(Button::Collapse)->click();
    for (int r : {1, 2, 4})
        EXPECT_FALSE(view().isExpanded(cell(r))) << r;
    EXPECT_EQ(restore::ui::RestoreTreeModel::treeRow(view().currentIndex()), 1);
    // A folder opened later shows its own folders collapsed.
    view().expand(cell(1));
    EXPECT_FALSE(view().isExpanded(cell(2)));
}

TEST_F(IndexPanel, TheTooltipFollowsTheCurrentCell) {
    loadNested();
    view().expandAll();
    view().setCurrentIndex(cell(3));
    // Tooltips are padded with one space on each side. A file's tooltip shows its full path from a
    // leading backslash, and a folder's drops the trailing backslash.
    EXPECT_EQ(view().currentToolTip(), " \\Photos\\Trip\\beach.jpg ");
    view().setCurrentIndex(cell(2));
    EXPECT_EQ(view().currentToolTip(), " \\Photos\\Trip ");
    view().setCurrentIndex(cell(6)); // a top-level name that fits its column
    EXPECT_EQ(view().currentToolTip(), "");
    // A 4-pixel column makes row 6's type text wider than its column, so that cell gets a tooltip
    // while the fitting name in column 0 got none.
    view().setColumnWidth(3, 4);
    view().setCurrentIndex(cell(6, 3)); // a type name wider than its column
    EXPECT_EQ(view().currentToolTip(), " " + page.tree().text(6, restore::TreeColumn::Type) + " ");
    view().setCurrentIndex(cell(6, 2)); // sizes never
    EXPECT_EQ(view().currentToolTip(), "");
}

TEST_F(IndexPanel, TheTreePopsThePagesMenuUp) {
    // Emitting the view's signal by hand plays a right click, and the widgets pass it on once as
    // contextMenuRequested.
    QSignalSpy menu(&widgets, &shell::ui::WizardPageWidgets::contextMenuRequested);
    emit view().customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(menu.count(), 1);
    // The menu request builds no widget for the ready step.
    EXPECT_EQ(widgets.stepWidget(core::kReadyStep), nullptr);
}

} // namespace

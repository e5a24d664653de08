/*
 * Lays out an action page's lists in two splitters. A horizontal splitter holds the event list on
 * the left and the output panel on the right. When the page has an error grid, a vertical splitter
 * inside the output panel stacks the output list over the error list. The constructor builds
 * everything; the first showEvent applies the design widths once the panel has a real width.
 * fitOutputPanel shows or hides the error list and puts back its design height.
 */
#include "shell/ui/ActionListsPanel.h"

#include "core/actionlists/ActionGridCommands.h"
#include "core/actionlists/ActionGrids.h"
#include "core/system/BusyPointer.h"
#include "core/ui/ActionListButton.h"
#include "core/ui/GridView.h"
#include "core/verify/VerifyReports.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace shell::ui {

namespace {

// Design sizes, in characters and lines of the window's font.
constexpr int kEventPanelChars = 58;
constexpr int kErrorListLines = 9;

// A list under its drop-down button.
QWidget* listWithButton(QWidget* button, QWidget* view, QWidget* besideButton = nullptr) {
    // The row's stretch pushes the optional widget to the right edge. The view gets stretch 1, so
    // it takes all the height the button row leaves.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    if (besideButton)
        row->addWidget(besideButton);
    layout->addLayout(row);
    layout->addWidget(view, 1);
    return box;
}

} // namespace

ActionListsPanel::ActionListsPanel(core::ActionPage page, core::ActionGrids& grids,
                                   core::ActionGridCommands& commands,
                                   core::VerifyReports& verifyReports, core::BusyPointer& busy,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lists_ = new QSplitter(Qt::Horizontal);
    // Not collapsible, so dragging a border can never shrink a list to nothing.
    lists_->setChildrenCollapsible(false);
    layout->addWidget(lists_);

    events_ = new core::GridView(grids.events(page));
    lists_->addWidget(listWithButton(
        new core::ActionListButton(commands, verifyReports, page, core::ActionList::Events),
        events_));
    // The event list is splitter index 0 and the output panel index 1; the stretch factors below
    // rely on that order.
    lists_->addWidget(buildOutputPanel(page, grids, commands, verifyReports, busy));
    // A wider window widens the output panel only.
    lists_->setStretchFactor(0, 0);
    lists_->setStretchFactor(1, 1);
    // Runs before the first show, so showEvent then finds the error panel hidden (isVisibleTo
    // false) and leaves it hidden.
    if (page == core::ActionPage::Restore)
        fitOutputPanel(false); // the restore error list shows once a restore lists an error
}

QWidget* ActionListsPanel::buildOutputPanel(core::ActionPage page, core::ActionGrids& grids,
                                            core::ActionGridCommands& commands,
                                            core::VerifyReports& verifyReports,
                                            core::BusyPointer& busy) {
    output_ = new core::GridView(grids.output(page));
    QWidget* outputBox = listWithButton(
        new core::ActionListButton(commands, verifyReports, page, core::ActionList::DiscRecord),
        output_);
    core::TextGrid* errorGrid = grids.errors(page);
    // Without an error grid the output panel is the plain list. outputSplit_, errors_ and
    // errorPanel_ stay null, and showEvent and fitOutputPanel test for that.
    if (!errorGrid)
        return outputBox;

    errors_ = new core::GridView(*errorGrid);
    if (page == core::ActionPage::Backup) {
        onlyErrors_ = new QCheckBox(QStringLiteral("List error file only"));
        // verifyReports and busy are captured by reference, so both must outlive this panel. The
        // busy scope spans the whole report call.
        connect(onlyErrors_, &QCheckBox::clicked, this, [&verifyReports, &busy](bool ticked) {
            core::BusyPointerScope scope(&busy);
            verifyReports.showOnlyFailedFiles(ticked);
        });
        // The check box is the receiver, so VerifyReports enables or disables it, and the
        // connection ends with the check box.
        connect(&verifyReports, &core::VerifyReports::onlyShowErrorFileEnabledChanged, onlyErrors_,
                &QCheckBox::setEnabled);
        connect(output_, &core::GridView::rowDoubleClicked, this, [&verifyReports, &busy](int row) {
            core::BusyPointerScope scope(&busy);
            verifyReports.outputRowOpened(row);
        });
    }
    outputSplit_ = new QSplitter(Qt::Vertical);
    outputSplit_->setChildrenCollapsible(false);
    outputSplit_->addWidget(outputBox);
    errorPanel_ = listWithButton(
        new core::ActionListButton(commands, verifyReports, page, core::ActionList::ErrorList),
        errors_, onlyErrors_);
    outputSplit_->addWidget(errorPanel_);
    // A taller window lengthens the output list only.
    outputSplit_->setStretchFactor(0, 1);
    outputSplit_->setStretchFactor(1, 0);
    return outputSplit_;
}

int ActionListsPanel::designEventWidth() const {
    return fontMetrics().averageCharWidth() * kEventPanelChars;
}

int ActionListsPanel::designErrorHeight() const {
    // Item 0 of the error panel's layout is its button row. The design height is that row, plus
    // the 2-pixel spacing set in listWithButton, plus nine text lines. Example: a 24-pixel row and
    // 16-pixel lines give 24 + 2 + 144 = 170.
    return errorPanel_->layout()->itemAt(0)->sizeHint().height() + 2 +
           fontMetrics().height() * kErrorListLines;
}

void ActionListsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (sized_)
        return;
    // The design sizes, once the panel has its first size.
    sized_ = true;
    const int total = lists_->width();
    // The splitter's width is known only once shown. qMax keeps the output side at least 1 pixel
    // when the panel is narrower than the event design width; for example, total 400 with a design
    // width of 464 gives {464, 1}.
    lists_->setSizes({designEventWidth(), qMax(1, total - designEventWidth())});
    if (outputSplit_ && errorPanel_->isVisibleTo(this))
        fitOutputPanel(true);
}

void ActionListsPanel::fitOutputPanel(bool errorsShown) {
    if (!outputSplit_)
        return;
    // Visibility is set before sizing. When hidden, the splitter gives all its height to the
    // output box.
    errorPanel_->setVisible(errorsShown);
    if (!errorsShown)
        return;
    const int total = outputSplit_->height();
    const int errorHeight = designErrorHeight();
    // Example: a 500-pixel split with a 170-pixel error height gives {330, 170}. qMax keeps the
    // output at least 1 pixel when the split is shorter than the error height.
    outputSplit_->setSizes({qMax(1, total - errorHeight), errorHeight});
}

} // namespace shell::ui

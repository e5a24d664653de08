/*
 * Lays out an action page's grid views in a horizontal splitter. The event list sits on the left.
 * On the right is the output list alone, or the output list stacked over the error list in a
 * vertical splitter. Each list sits under an ActionListButton row built by listWithButton. The
 * error list exists only when grids.errors(page) returns a grid. Only the backup page adds the
 * error-only check box and the double-click handler, both routed to VerifyReports under a busy
 * pointer.
 */
#include "core/ui/shell/ActionListsPanel.h"

#include "core/ActionGridCommands.h"
#include "core/ActionGrids.h"
#include "core/BusyPointer.h"
#include "core/VerifyReports.h"
#include "core/ui/ActionListButton.h"
#include "core/ui/GridView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace core {

namespace {

// A list under its drop-down button.
QWidget* listWithButton(QWidget* button, QWidget* view, QWidget* besideButton = nullptr) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    // The optional widget goes at the right end of the row, after the stretch.
    if (besideButton)
        row->addWidget(besideButton);
    layout->addLayout(row);
    // Stretch factor 1 lets the list take all the height the button row leaves.
    layout->addWidget(view, 1);
    return box;
}

} // namespace

ActionListsPanel::ActionListsPanel(ActionPage page, ActionGrids& grids,
                                   ActionGridCommands& commands, VerifyReports& verifyReports,
                                   BusyPointer& busy, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal);
    layout->addWidget(splitter);

    events_ = new GridView(grids.events(page));
    splitter->addWidget(listWithButton(
        new ActionListButton(commands, verifyReports, page, ActionList::Events), events_));
    splitter->addWidget(buildOutputPanel(page, grids, commands, verifyReports, busy));
    // Stretch factors 2 and 3 give the event side two fifths and the output side three fifths of
    // any extra width.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
}

QWidget* ActionListsPanel::buildOutputPanel(ActionPage page, ActionGrids& grids,
                                            ActionGridCommands& commands,
                                            VerifyReports& verifyReports, BusyPointer& busy) {
    output_ = new GridView(grids.output(page));
    QWidget* outputBox = listWithButton(
        new ActionListButton(commands, verifyReports, page, ActionList::DiscRecord), output_);
    TextGrid* errorGrid = grids.errors(page);
    // With no error grid for this page, the output box is the whole right side and errors_ stays
    // nullptr.
    if (!errorGrid)
        return outputBox;

    errors_ = new GridView(*errorGrid);
    if (page == ActionPage::Backup) {
        onlyErrors_ = new QCheckBox(QStringLiteral("List error file only"));
        // verifyReports and busy are captured by reference, so both must outlive this panel.
        // BusyPointerScope holds the busy pointer for the length of the call.
        connect(onlyErrors_, &QCheckBox::clicked, this, [&verifyReports, &busy](bool ticked) {
            BusyPointerScope scope(&busy);
            verifyReports.OnlyShowErrorFile_Click(ticked);
        });
        connect(output_, &GridView::rowDoubleClicked, this, [&verifyReports, &busy](int row) {
            BusyPointerScope scope(&busy);
            verifyReports.vsOutput_DblClick(row);
        });
    }
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(outputBox);
    splitter->addWidget(
        listWithButton(new ActionListButton(commands, verifyReports, page, ActionList::ErrorList),
                       errors_, onlyErrors_));
    return splitter;
}

} // namespace core

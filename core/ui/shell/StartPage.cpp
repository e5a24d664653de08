/*
 * Assembles the start page as a horizontal row. Its left slot waits for a task pane, and its right
 * column stacks the logo panel, the recent backups, the schedule list and the disc records, each
 * list under its drop-down button. The grid views and the schedule button are created in the
 * initializer list so that the accessors can return them. The two RecordButtons are handed their
 * grid views so they can focus or repaint them. The task pane arrives later through setTaskPane.
 */
#include "core/ui/shell/StartPage.h"

#include "core/DiscRecords.h"
#include "core/RecentBackups.h"
#include "core/RecordCommands.h"
#include "core/shell/CommandMenus.h"
#include "core/shell/ScheduleList.h"
#include "core/ui/GridView.h"
#include "core/ui/RecordButton.h"
#include "core/ui/shell/MenuFill.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace core {

namespace {

QWidget* listUnderButton(QWidget* button, QWidget* view) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(view, 1);
    return box;
}

} // namespace

StartPage::StartPage(RecentBackups& recentBackups, DiscRecords& discRecords,
                     RecordCommands& commands, ScheduleList& scheduleList,
                     const QString& logoPicture, QWidget* parent)
    : QWidget(parent), paneSlot_(new QHBoxLayout), recent_(new GridView(recentBackups)),
      discs_(new GridView(discRecords)), schedule_(new GridView(scheduleList)),
      scheduleButton_(new DropDownButton(CommandButtonCaption(CommandButton::Schedule))) {
    auto* layout = new QHBoxLayout(this);
    // paneSlot_ stays empty until setTaskPane is called.
    paneSlot_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(paneSlot_);

    auto* right = new QVBoxLayout;
    right->addWidget(buildLogoPanel(logoPicture));
    // Vertical stretches 3, 1 and 4 split spare height among the recent backups, the schedule and
    // the disc records; the logo panel gets none.
    right->addWidget(
        listUnderButton(new RecordButton(commands, RecordButton::List::RecentBackups, recent_),
                        recent_),
        3);
    FillDropDown(*scheduleButton_, CommandButtonItems(CommandButton::Schedule));
    right->addWidget(listUnderButton(scheduleButton_, schedule_), 1);
    right->addWidget(
        listUnderButton(new RecordButton(commands, RecordButton::List::DiscRecords, discs_),
                        discs_),
        4);
    // Only the right column has a stretch, so extra width goes there rather than to the task pane.
    layout->addLayout(right, 1);

    // A double click on a recent-backup row goes straight to RecordCommands.
    connect(recent_, &GridView::rowDoubleClicked, &commands, &RecordCommands::vsRecent_DblClick);
    // The disc grid's background picture follows DiscRecords whenever that picture changes.
    connect(&discRecords, &DiscRecords::backgroundChanged, discs_, &GridView::setBackgroundPicture);
}

QWidget* StartPage::buildLogoPanel(const QString& logoPicture) {
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 6);
    auto* logo = new QLabel;
    logo->setPixmap(QIcon(logoPicture).pixmap(48, 48));
    row->addWidget(logo);
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Hoardwell to DVD"));
    QFont font = name->font();
    font.setBold(true);
    // The title is 1.6 times the default point size, so for example 9 pt becomes 14.4 pt.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    name->setFont(font);
    texts->addWidget(name);
    texts->addWidget(new QLabel(QStringLiteral("Back up large file trees onto CD and DVD discs, "
                                               "and restore them disc by disc.")));
    row->addLayout(texts, 1);
    return panel;
}

void StartPage::setTaskPane(QWidget* pane) {
    // Each call appends another widget to the slot; nothing earlier is removed.
    paneSlot_->addWidget(pane);
}

} // namespace core

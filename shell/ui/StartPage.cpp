/*
 * Builds the start page: a fixed-width task pane on the left and, on the right, a logo panel over
 * three lists, each headed by a button (recent backups, the schedule and disc records). The first
 * two lists are fixed to heights counted in font lines, and the disc list takes the rest of the
 * height. The task pane is filled from the shared group table, with the options panel set into its
 * holder slot. Double clicks on recent rows and disc-record background changes are wired straight
 * to the record objects.
 */
#include "shell/ui/StartPage.h"

#include "core/records/DiscRecords.h"
#include "core/records/RecentBackups.h"
#include "core/records/RecordCommands.h"
#include "core/ui/GridView.h"
#include "core/ui/RecordButton.h"
#include "core/ui/TaskPane.h"
#include "shell/CommandMenus.h"
#include "shell/ScheduleList.h"
#include "shell/TaskPaneItems.h"
#include "shell/ui/MenuFill.h"
#include "shell/ui/StartOptionsPanel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <map>

namespace shell::ui {

namespace {

// Design sizes, in lines of the window's font.
constexpr double kRecentLines = 10.5;
constexpr double kScheduleLines = 5;
// The task pane is at least this many average character widths wide.
constexpr int kPaneChars = 34;
// The lists stand this far in from the panel beside the pane and from the page's bottom.
constexpr int kListMargin = 11;

// Stacks the button over the view, kept left by a trailing stretch. With designLines above zero,
// the view gets no stretch and a fixed height of that many font lines; for example, a 16-pixel
// line and 10.5 lines give 168 pixels. With zero, the view gets stretch 1 and grows.
QWidget* listUnderButton(QWidget* button, core::GridView* view, double designLines) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(view, designLines > 0 ? 0 : 1);
    if (designLines > 0)
        view->setFixedHeight(qRound(view->fontMetrics().height() * designLines));
    return box;
}

QString iconFile(const QString& iconFolder, const QString& iconKey) {
    static const std::map<QString, QString> files = {
        {QStringLiteral("EXPLORERBAR"), QStringLiteral("tasks.svg")},
        {QStringLiteral("BACKUP"), QStringLiteral("burn.svg")},
        {QStringLiteral("RESTORE"), QStringLiteral("restore.svg")},
        {QStringLiteral("SCHEDULE"), QStringLiteral("schedule.svg")},
        {QStringLiteral("ERASER"), QStringLiteral("erase.svg")},
        {QStringLiteral("STAR"), QStringLiteral("star.svg")},
    };
    // An unknown key gives an empty string, and so a null icon.
    const auto found = files.find(iconKey);
    return found == files.end() ? QString() : iconFolder + u'/' + found->second;
}

} // namespace

StartPage::StartPage(core::RecentBackups& recentBackups, core::DiscRecords& discRecords,
                     core::RecordCommands& commands, ScheduleList& scheduleList,
                     const QString& iconFolder, QWidget* parent)
    : QWidget(parent), taskPane_(new core::TaskPane),
      options_(new StartOptionsPanel(iconFolder + QStringLiteral("/device.svg"))),
      recent_(new core::GridView(recentBackups)), discs_(new core::GridView(discRecords)),
      schedule_(new core::GridView(scheduleList)),
      scheduleButton_(new core::DropDownButton(commandButtonCaption(CommandButton::Schedule))) {
    // This uses options_, which the initializer list has already created.
    buildExplorerBar(iconFolder);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(kListMargin, 0, kListMargin, kListMargin);
    right->setSpacing(10);
    right->addWidget(buildLogoPanel(iconFolder));
    right->addWidget(listUnderButton(
        new core::RecordButton(commands, core::RecordButton::List::RecentBackups, recent_), recent_,
        kRecentLines));
    fillDropDown(*scheduleButton_, commandButtonItems(CommandButton::Schedule));
    right->addWidget(listUnderButton(scheduleButton_, schedule_, kScheduleLines));
    // Stretch 1 gives the disc list all the height the fixed lists leave over.
    right->addWidget(listUnderButton(new core::RecordButton(
                                         commands, core::RecordButton::List::DiscRecords, discs_),
                                     discs_, 0),
                     1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(taskPane_);
    layout->addLayout(right, 1);

    connect(recent_, &core::GridView::rowDoubleClicked, &commands,
            &core::RecordCommands::recentRowOpened);
    connect(&discRecords, &core::DiscRecords::backgroundChanged, discs_,
            &core::GridView::setBackgroundPicture);
}

QString StartPage::logoPicture(const QString& iconFolder) {
    return iconFolder + QStringLiteral("/logo.svg");
}

void StartPage::buildExplorerBar(const QString& iconFolder) {
    // Every icon key is registered before any group or item refers to one, hence two passes over
    // the table.
    for (const TaskPaneGroup& group : taskPaneGroups()) {
        taskPane_->setIcon(group.iconKey, QIcon(iconFile(iconFolder, group.iconKey)));
        for (const TaskPaneItem& item : group.items)
            if (!item.iconKey.isEmpty())
                taskPane_->setIcon(item.iconKey, QIcon(iconFile(iconFolder, item.iconKey)));
    }
    for (const TaskPaneGroup& group : taskPaneGroups()) {
        taskPane_->addGroup(group.key, group.title, group.iconKey, group.special);
        for (const TaskPaneItem& item : group.items) {
            // A holder item takes the options panel instead of a link.
            if (item.kind == TaskItemKind::Holder) {
                taskPane_->addHolder(item.key, options_);
                continue;
            }
            // Without a title there is no tip. Otherwise the bold title sits over the text, both
            // HTML-escaped so their characters show as written.
            const QString tip = item.tipTitle.isEmpty() ? QString()
                                                        : QStringLiteral("<b>%1</b><br>%2")
                                                              .arg(item.tipTitle.toHtmlEscaped(),
                                                                   item.tipText.toHtmlEscaped());
            taskPane_->addLink(item.key, item.caption, item.iconKey, tip,
                               item.look == TaskItemLook::Task);
        }
    }
    // The width is the larger of 34 average character widths and the pane's own size hint; for
    // example, 7-pixel characters give 238 pixels unless the hint is wider.
    const int design = taskPane_->fontMetrics().averageCharWidth() * kPaneChars;
    taskPane_->setFixedWidth(qMax(design, taskPane_->sizeHint().width()));
}

QWidget* StartPage::buildLogoPanel(const QString& iconFolder) {
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 8, 0, 8);
    auto* logo = new QLabel;
    // The same file logoPicture gives to the dialogs, drawn at 56 by 56 pixels.
    logo->setPixmap(QIcon(logoPicture(iconFolder)).pixmap(56, 56));
    row->addWidget(logo);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(QStringLiteral("Hoardwell to DVD"));
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.8);
    name->setFont(font);
    texts->addWidget(name);
    texts->addWidget(new QLabel(QStringLiteral("Back up large file trees onto CD and DVD discs, "
                                               "and restore them disc by disc.")));
    row->addLayout(texts, 1);
    return panel;
}

} // namespace shell::ui

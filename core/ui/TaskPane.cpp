/*
 * Builds a vertical pane of framed groups inside a QVBoxLayout that ends in a stretch, so groups
 * stack at the top. Icons are registered first with setIcon. Each addGroup then makes its body
 * layout current in group_, and addLink and addHolder append to that current group. Items added
 * before any group are recorded but not placed. Clicks on links, and left-button releases on
 * holders caught by the event filter, are both reported through itemClick with the item's key.
 */
#include "core/ui/TaskPane.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

namespace {

constexpr int kIconSize = 24;
constexpr int kHeaderIconSize = 20;

QColor paneBackground(const QPalette& palette) {
    // darker(108) divides the window colour's brightness by 1.08, so the pane stands slightly
    // apart from the page.
    return palette.color(QPalette::Window).darker(108);
}

void fillWith(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
    // Without autoFillBackground the palette's Window colour would not be painted behind the
    // widget.
    widget.setAutoFillBackground(true);
}

} // namespace

TaskPane::TaskPane(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    fillWith(*this, QPalette::Window, paneBackground(palette()));
    layout_->setContentsMargins(8, 8, 8, 8);
    layout_->setSpacing(12);
    // The stretch stays last; addGroup inserts every group above it, which keeps the groups packed
    // at the top.
    layout_->addStretch(1);
}

void TaskPane::setIcon(const QString& iconKey, const QIcon& icon) {
    icons_[iconKey] = icon;
}

void TaskPane::addGroup(const QString& key, const QString& title, const QString& iconKey,
                        bool special) {
    auto* group = new QFrame;
    group->setObjectName(key);
    group->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(group);
    // The one-pixel margin leaves the styled frame visible around the header and body.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    auto* header = new QWidget;
    // A special group uses the highlight colours for its header and caption; the others use a
    // darkened button colour with button text.
    const QColor headerColour = special ? palette().color(QPalette::Highlight)
                                        : palette().color(QPalette::Button).darker(112);
    fillWith(*header, QPalette::Window, headerColour);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 4, 6, 4);
    // A group whose iconKey was not registered through setIcon gets a header without a picture, so
    // icons must be set before the group is added.
    const auto icon = icons_.find(iconKey);
    if (icon != icons_.end()) {
        auto* picture = new QLabel;
        picture->setPixmap(icon->second.pixmap(kHeaderIconSize, kHeaderIconSize));
        headerRow->addWidget(picture);
    }
    auto* caption = new QLabel(title);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(
        QPalette::WindowText,
        palette().color(special ? QPalette::HighlightedText : QPalette::ButtonText));
    caption->setPalette(captionPalette);
    headerRow->addWidget(caption, 1);
    outer->addWidget(header);

    auto* body = new QWidget;
    fillWith(*body, QPalette::Window, itemBackground());
    // group_ now points to this body's layout, so later addLink and addHolder calls land here
    // until the next addGroup.
    group_ = new QVBoxLayout(body);
    group_->setContentsMargins(6, 6, 6, 6);
    group_->setSpacing(2);
    outer->addWidget(body);

    // count() - 1 is the index of the closing stretch, so inserting there puts the group just
    // above it. Example: with two groups present, count() is 3 and the new group goes in at index
    // 2.
    layout_->insertWidget(layout_->count() - 1, group); // above the closing stretch
}

QColor TaskPane::itemBackground() const {
    return palette().color(QPalette::Base);
}

QToolButton* TaskPane::addLink(const QString& key, const QString& caption, const QString& iconKey,
                               const QString& tip, bool strong) {
    auto* link = new QToolButton;
    link->setObjectName(key);
    link->setText(caption);
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    const auto icon = icons_.find(iconKey);
    if (icon != icons_.end()) {
        link->setIcon(icon->second);
        link->setIconSize(QSize(kIconSize, kIconSize));
        link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        link->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    QFont font = link->font();
    font.setBold(strong);
    link->setFont(font);
    link->setToolTip(tip);
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::ButtonText, palette().color(QPalette::ButtonText));
    link->setPalette(linkPalette);
    // key is captured by value, so the signal still carries it after the caller's string is gone.
    connect(link, &QToolButton::clicked, this, [this, key] { emit itemClick(key); });
    // Before any addGroup, group_ is null: the link is created and can be found through item(),
    // but it is not placed in the pane.
    if (group_)
        group_->addWidget(link, 0, Qt::AlignLeft);
    // A repeated key replaces the earlier entry in items_, while the earlier widget stays in its
    // group.
    items_[key] = link;
    return link;
}

QWidget* TaskPane::addHolder(const QString& key, QWidget* panel) {
    auto* holder = new QWidget;
    holder->setObjectName(key);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    fillWith(*panel, QPalette::Window, itemBackground());
    layout->addWidget(panel);
    // The filter sees only events delivered to the holder itself, such as releases on its own area
    // or ones its children pass up.
    holder->installEventFilter(this);
    holders_[holder] = key;
    if (group_)
        group_->addWidget(holder);
    items_[key] = holder;
    return holder;
}

QWidget* TaskPane::item(const QString& key) const {
    const auto found = items_.find(key);
    return found == items_.end() ? nullptr : found->second;
}

bool TaskPane::eventFilter(QObject* watched, QEvent* event) {
    const auto holder = holders_.find(watched);
    // Only a left-button release counts as a click; presses and other buttons pass through
    // unreported.
    if (holder != holders_.end() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit itemClick(holder->second);
    // The event is never consumed, so the holder and its panel still handle it normally.
    return QWidget::eventFilter(watched, event);
}

} // namespace core

/*
 * Builds the frame shared by the main window's pages: a bold title strip, a content slot that
 * takes the remaining height, and a bottom panel. The bottom panel holds a left area for extra
 * widgets, a progress panel hidden at first, and the page's buttons. The Buttons flags given to
 * the constructor decide whether Back, Next and Stop exist, so back_, next_ and stop_ may stay
 * null, and the methods that touch them test first. Callers fill the slot with setContent and add
 * to the bottom panel with addToBottomPanel and addButton. setNextLook finds an icon only among
 * those given earlier to setNextIcons.
 */
#include "shell/ui/ActionPageView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell::ui {

namespace {

QLabel* titleStrip(const QString& title) {
    auto* label = new QLabel(title);
    QFont font = label->font();
    font.setBold(true);
    // The font is 1.3 times the label's own size, and the strip is drawn in the palette's Mid
    // background with BrightText lettering.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    label->setMargin(6);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Mid);
    label->setForegroundRole(QPalette::BrightText);
    return label;
}

} // namespace

ActionPageView::ActionPageView(const QString& title, Buttons buttons, QWidget* parent)
    : QWidget(parent), contentSlot_(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleStrip(title));
    // The slot gets its own layout here so that setContent can add to it later. It has no bottom
    // margin because the bottom panel follows directly.
    auto* slotLayout = new QVBoxLayout(contentSlot_);
    slotLayout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(contentSlot_, 1);
    layout->addWidget(buildBottomPanel(buttons));
}

QWidget* ActionPageView::buildBottomPanel(Buttons buttons) {
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    bottomLeft_ = new QHBoxLayout;
    row->addLayout(bottomLeft_);

    progressPanel_ = new QWidget;
    auto* progress = new QVBoxLayout(progressPanel_);
    progress->setContentsMargins(0, 0, 0, 0);
    progressCaption_ = new QLabel;
    progressBar_ = new QProgressBar;
    // The range is 0 to 100, so the value set later is a percentage.
    progressBar_->setRange(0, 100);
    progress->addWidget(progressCaption_);
    progress->addWidget(progressBar_);
    progressPanel_->hide(); // shown by the action drivers while an action runs
    row->addWidget(progressPanel_, 1);
    row->addStretch(0);

    buttonRow_ = new QHBoxLayout;
    row->addLayout(buttonRow_);
    if (buttons.back) {
        back_ = new QPushButton(QStringLiteral("&Back"));
        buttonRow_->addWidget(back_);
    }
    if (buttons.next) {
        // Stop stands exactly where Next stands; only one of them shows.
        auto* slot = new QWidget;
        auto* grid = new QGridLayout(slot);
        grid->setContentsMargins(0, 0, 0, 0);
        next_ = new QPushButton(QStringLiteral("&Next"));
        stop_ = new QPushButton(QStringLiteral("&Stop"));
        // Both fill the one cell, which keeps its size whichever of them is hidden.
        for (QPushButton* button : {next_, stop_}) {
            button->setMinimumWidth(110);
            QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Preferred);
            policy.setRetainSizeWhenHidden(true);
            button->setSizePolicy(policy);
            // Both widgets share grid cell 0,0. Because their size is retained when hidden, the
            // cell keeps room for both, and swapping Next and Stop does not shift Start Page.
            grid->addWidget(button, 0, 0);
        }
        stop_->hide();
        buttonRow_->addWidget(slot);
    }
    // Start Page is made whatever the flags say, so startPage_ is never null after construction.
    startPage_ = new QPushButton(QStringLiteral("&Start Page"));
    buttonRow_->addWidget(startPage_);
    // Every page's bottom panel as tall as one with a picture button, so it does not
    // jump when the page changes.
    const QPushButton withPicture(QIcon(QPixmap(16, 16)), QStringLiteral("&Next"));
    const QMargins margins = row->contentsMargins();
    panel->setMinimumHeight(withPicture.sizeHint().height() + margins.top() + margins.bottom() +
                            2 * panel->frameWidth());
    return panel;
}

QWidget* ActionPageView::stepPage(const QString& caption, QWidget* content) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!caption.isEmpty()) {
        // Every '&' is removed from a copy of the caption, so "Step &1. ..." shows as "Step 1.
        // ...".
        auto* label = new QLabel(QString(caption).remove(u'&'));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        layout->addWidget(label);
    }
    // A null content is replaced by an empty widget, so the step still fills its place in the
    // stack.
    layout->addWidget(content ? content : new QWidget, 1);
    return page;
}

void ActionPageView::setContent(QWidget* content) {
    contentSlot_->layout()->addWidget(content);
}

void ActionPageView::addToBottomPanel(QWidget* widget) {
    bottomLeft_->addWidget(widget);
}

void ActionPageView::addButton(QPushButton* button) {
    // Index 0 puts the button before Back, or before Next and Start Page on a page without Back.
    buttonRow_->insertWidget(0, button);
}

void ActionPageView::setWizardButtonsVisible(bool visible) {
    startPage_->setVisible(visible);
    // Stop is left out, so an action that is running keeps its Stop button showing.
    for (QPushButton* button : {back_, next_}) {
        if (button)
            button->setVisible(visible);
    }
}

void ActionPageView::setNextLook(const core::NextButtonLook& look) {
    if (!next_)
        return;
    next_->setText(look.caption);
    QFont font = next_->font();
    font.setBold(look.bold);
    next_->setFont(font);
    const auto icon = icons_.find(look.icon);
    // A look whose icon is missing from the map clears the button's icon rather than keeping the
    // one it had.
    next_->setIcon(icon == icons_.end() ? QIcon() : icon->second);
}

} // namespace shell::ui

/*
 * Checks QtMessagePrompt::ask, which shows a modal QMessageBox and turns the button used into a
 * MessageAnswer. ask blocks in the box's own event loop, so each test first calls whenBoxIsUp to
 * schedule the press. That helper uses a polling timer that runs inside that loop and acts once
 * the box is the active modal widget.
 */
#include "core/ui/QtMessagePrompt.h"
#include "core/testing/QtPrinters.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using core::MessageAnswer;
using core::MessageButtons;

// Acts on the message box as soon as it is up, from inside its event loop.
void whenBoxIsUp(std::function<void(QMessageBox&)> act) {
    // The timer has no parent and outlives this function; it polls every 5 ms until a QMessageBox
    // is the active modal widget.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopping first means a later tick cannot act on the same box again; deleteLater
            // frees the timer once control is back in the event loop.
            timer->stop();
            timer->deleteLater();
            act(*box);
        }
    });
    timer->start(5);
}

TEST(QtMessagePrompt, AnswersTheButtonPressed) {
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        MessageAnswer answer;
    } cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
        {MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
        {MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes},
        {MessageButtons::YesNoCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
        {MessageButtons::OkCancel, QMessageBox::Ok, MessageAnswer::Ok},
        {MessageButtons::RetryCancel, QMessageBox::Retry, MessageAnswer::Retry},
        {MessageButtons::AbortRetryIgnore, QMessageBox::Ignore, MessageAnswer::Ignore},
    };
    core::QtMessagePrompt prompt;
    // Each case schedules its own timer before ask, because the previous one has stopped and
    // deleted itself.
    for (const Case& c : cases) {
        whenBoxIsUp([press = c.press](QMessageBox& box) { box.button(press)->click(); });
        EXPECT_EQ(prompt.ask({QStringLiteral("Question?"), QStringLiteral("Confirm"), c.buttons,
                              core::MessageIcon::Question}),
                  c.answer);
    }
}

TEST(QtMessagePrompt, ShowsTextTitleIconAndTheDefaultButton) {
    core::QtMessagePrompt prompt;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QAbstractButton* preferred = nullptr;
    QAbstractButton* no = nullptr;
    whenBoxIsUp([&](QMessageBox& box) {
        text = box.text();
        title = box.windowTitle();
        icon = box.icon();
        preferred = box.defaultButton();
        no = box.button(QMessageBox::No);
        box.button(QMessageBox::Yes)->click();
    });
    // The trailing 2 picks the second of Yes and No, so No becomes the default button, as the last
    // check confirms.
    prompt.ask({QStringLiteral("Are you sure you want to clear all disc record?"),
                core::kTitleConfirm, MessageButtons::YesNo, core::MessageIcon::Question, 2});
    EXPECT_EQ(text, QStringLiteral("Are you sure you want to clear all disc record?"));
    EXPECT_EQ(title, QStringLiteral("Confirm"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(preferred, no);
}

// Closing the box without a button gives Cancel where the box has one, and otherwise the last
// button: No for Yes/No, Ok for a lone Ok.
TEST(QtMessagePrompt, ClosingTheBoxAnswersCancelOrTheLastChoice) {
    const std::pair<MessageButtons, MessageAnswer> cases[] = {
        {MessageButtons::YesNoCancel, MessageAnswer::Cancel},
        {MessageButtons::OkCancel, MessageAnswer::Cancel},
        {MessageButtons::YesNo, MessageAnswer::No},
        {MessageButtons::Ok, MessageAnswer::Ok},
    };
    core::QtMessagePrompt prompt;
    for (const auto& [buttons, answer] : cases) {
        whenBoxIsUp([](QMessageBox& box) { box.close(); });
        // Only text, title and buttons are given, so the icon and default button keep their
        // defaults.
        EXPECT_EQ(prompt.ask({QStringLiteral("x"), core::kTitleError, buttons}), answer);
    }
}

} // namespace

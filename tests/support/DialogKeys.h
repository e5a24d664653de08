#pragma once
// A dialog as a keyboard user meets it: the controls Tab visits from the focus the dialog
// opens with, and the push buttons that Enter presses at each of them. Every press is made on
// a dialog opened afresh, so that what one press did (a closed dialog, a button made default
// by having had the focus) cannot hide what the next one does.

#include "core/testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

class DialogKeys {
public:
    // Makes the dialog, shows it and waits until it is ready for the user.
    using Open = std::function<std::unique_ptr<QDialog>()>;

    struct Stop {
        QString control;     // the focused control: its class and its text, if it has one
        bool onPushButton;   // the control is a push button
        QStringList pressed; // the captions of the push buttons Enter pressed there
    };

    explicit DialogKeys(Open open) : open_(std::move(open)) {}

    // Enter as the dialog opens and after each number of Tab presses that gives the focus to
    // another control, until the focus is back where it began.
    std::vector<Stop> enterAtEveryStop() {
        std::vector<Stop> stops;
        const int count = tabStops();
        for (int tabs = 0; tabs < count; ++tabs) {
            const std::unique_ptr<QDialog> dialog = openActive();
            if (!dialog)
                return stops;
            for (int i = 0; i < tabs; ++i)
                press(*dialog, Qt::Key_Tab);
            QWidget* focus = dialog->focusWidget();
            Stop stop{describe(focus), qobject_cast<QPushButton*>(focus) != nullptr, {}};
            stop.pressed = buttonsPressedBy(*dialog, Qt::Key_Return);
            stops.push_back(stop);
        }
        return stops;
    }

    // The captions of the push buttons a key pressed in the dialog as it opens.
    QStringList pressedAtOnce(Qt::Key key) {
        const std::unique_ptr<QDialog> dialog = openActive();
        return dialog ? buttonsPressedBy(*dialog, key) : QStringList{QStringLiteral("<no dialog>")};
    }

    // Whether the dialog is still open after Escape, as it opens.
    bool openAfterEscape() {
        const std::unique_ptr<QDialog> dialog = openActive();
        if (!dialog)
            return false;
        press(*dialog, Qt::Key_Escape);
        return dialog->isVisible();
    }

    static QString describe(const QWidget* control) {
        if (!control)
            return QStringLiteral("<no focus>");
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            text = button->text();
        const QString kind = QString::fromLatin1(control->metaObject()->className());
        return text.isEmpty() ? kind : kind + QStringLiteral(" \"") + text + u'"';
    }

private:
    std::unique_ptr<QDialog> openActive() {
        std::unique_ptr<QDialog> dialog = open_();
        EXPECT_TRUE(dialog && QTest::qWaitForWindowActive(dialog.get()));
        if (dialog && !dialog->focusWidget())
            QTest::qWait(20); // the window system's activation reaches the dialog
        return dialog;
    }

    // The number of controls Tab visits, the one focused at first included.
    int tabStops() {
        const std::unique_ptr<QDialog> dialog = openActive();
        if (!dialog)
            return 0;
        const QWidget* first = dialog->focusWidget();
        constexpr int kMostControls = 64;
        for (int count = 1; count <= kMostControls; ++count) {
            press(*dialog, Qt::Key_Tab);
            if (dialog->focusWidget() == first)
                return count;
        }
        ADD_FAILURE() << "Tab never comes back to " << describe(first).toStdString();
        return 0;
    }

    // Presses the key on the focused control, as the keyboard does; what it does not take
    // goes on to the dialog.
    static void press(QDialog& dialog, Qt::Key key) {
        QWidget* target = dialog.focusWidget();
        QTest::keyClick(target ? target : &dialog, key);
        QCoreApplication::processEvents();
    }

    static QStringList buttonsPressedBy(QDialog& dialog, Qt::Key key) {
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QPushButton* button : buttons)
            spies.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        press(dialog, key);
        QStringList pressed;
        for (std::size_t i = 0; i < spies.size(); ++i)
            if (!spies[i]->isEmpty())
                pressed << buttons[static_cast<qsizetype>(i)]->text();
        return pressed;
    }

    Open open_;
};

// At every stop of a dialog a push button the user moved to is pressed by Enter itself; on any
// other control Enter presses `defaultCaption` alone.
inline void expectEnterPressesTheDefault(const std::vector<DialogKeys::Stop>& stops,
                                         const QString& defaultCaption) {
    ASSERT_FALSE(stops.empty());
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const DialogKeys::Stop& stop = stops[i];
        const QStringList expected = stop.onPushButton
                                         ? QStringList{stop.control.section(u'"', 1, 1)}
                                         : QStringList{defaultCaption};
        EXPECT_EQ(stop.pressed, expected)
            << "Enter after " << i << " Tab presses, on " << stop.control.toStdString();
    }
}

} // namespace testsupport

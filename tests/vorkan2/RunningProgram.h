#pragma once
// The VORKAN2 program started in this process, as main() starts it, with helpers to
// drive its window and to answer the dialogs it opens.

#include "apps/vorkan2/MainProgram.h"
#include "core/actionlists/ActionGrids.h"
#include "core/program/ProgramPaths.h"
#include "core/settings/IniValues.h"
#include "core/testing/ContextPaths.h"
#include "core/ui/DropDownButton.h"
#include "core/ui/GridView.h"
#include "drives/ui/DeviceDialog.h"
#include "drives/ui/LoadDiscDialog.h"
#include "shell/CommandMenus.h"
#include "shell/MainShell.h"
#include "shell/SingleInstance.h"
#include "shell/ui/ActionListsPanel.h"
#include "shell/ui/ActionPageView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace vorkan2test {

// Configures the emulated recorder E in single-drive mode, as the device settings save it,
// unless the settings name a drive already; the start-up's recorder check then passes
// without opening the device settings.
inline void configureRecorder(const QString& settingsFile) {
    const QString section = QStringLiteral("Devices");
    if (!core::readIniValue(section, QStringLiteral("dvcS_Name"), QString(), settingsFile)
             .isEmpty())
        return;
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    core::writeIniValue(section, QStringLiteral("dvcS_Name"), QStringLiteral("E"), settingsFile);
}

// The texts of an event list's lines, as the list shows them.
inline QStringList eventLines(const core::TextGrid& grid) {
    QStringList texts;
    for (int row = 1; row < grid.rows(); ++row)
        texts << grid.text(row, 1);
    return texts;
}

class RunningProgram {
public:
    // withRecorder: the emulated recorder E is configured; without it the start-up opens the
    // device settings, which the test must answer.
    explicit RunningProgram(const QString& runtimeFolder, bool withRecorder = true)
        : instance(core::programName(core::Program::Main), runtimeFolder) {
        core::setContextPath(context, &core::ProgramPaths::appTitle,
                             core::programTitle(context.program()));
        EXPECT_TRUE(instance.acquire());
        core::setProgramPaths(context, QStringLiteral(CORE_RESOURCE_DIR));
        if (withRecorder)
            configureRecorder(context.settingsFile());
        program = std::make_unique<vorkan2::MainProgram>(context, instance);
        program->load();
        program->start();
    }

    shell::ui::MainWindow& window() { return program->window(); }
    shell::MainShell& shell() { return program->shell(); }
    core::UiGate& gate() { return program->gate(); }
    core::ShellState& shellState() { return program->shellState(); }
    core::RecorderSets& recorderSets() { return program->recorderSets(); }

    void choose(shell::CommandButton button, int id) {
        core::DropDownButton* dropDown = window().commandButton(button);
        emit dropDown->list().aboutToShow(); // the list opens: its items are set
        QAction* item = dropDown->item(id);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled()) << id;
        item->trigger();
    }

    void click(core::ActionPage page, QPushButton* (shell::ui::ActionPageView::*button)() const) {
        (window().actionPage(page)->*button)()->click();
    }

    // The event lines of the page, as its list shows them.
    QStringList events(core::ActionPage page) {
        return eventLines(program->window().actionLists(page)->eventView()->grid());
    }
    QString lastEvent(core::ActionPage page) {
        const QStringList texts = events(page);
        return texts.isEmpty() ? QString() : texts.last();
    }

    core::ProgramContext context{core::Program::Main};
    shell::SingleInstance instance;
    std::unique_ptr<vorkan2::MainProgram> program;
};

// Runs the program's event loop until the program ends it (1 when it does not within
// `timeoutMs`, a minute unless given). The program's end must come from inside the loop: an
// exit asked for outside it would end every later loop of this process at once.
inline int runEventLoop(int timeoutMs = 60000) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(timeoutMs);
    return QApplication::exec();
}

// With SUITE_SCREENSHOT_DIR set, saves the widget as <name>.png there.
inline void saveScreenshot(QWidget& widget, const QString& name) {
    const QByteArray folder = qgetenv("SUITE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QTest::qWait(60); // appended event lines reach the lists
    widget.grab().save(QString::fromLocal8Bit(folder) + u'/' + name + QStringLiteral(".png"));
}

// Runs `act` on the next modal dialog that comes up (the next whose title begins with
// `title` when one is given), inside the dialog's own event loop, once `ready` says the
// dialog is (when given); a dialog still open afterwards is rejected, and one that refuses
// is a failure and closed. True once it has run.
class NextDialog final : public QObject {
public:
    NextDialog(std::function<void(QDialog&)> act, std::function<bool(QDialog&)> ready)
        : NextDialog(std::move(act), QString(), std::move(ready)) {}
    explicit NextDialog(std::function<void(QDialog&)> act, const QString& title = {},
                        std::function<bool(QDialog&)> ready = nullptr)
        : act_(std::move(act)), ready_(std::move(ready)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this, title] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || done ||
                !dialog->windowTitle().startsWith(title) || (ready_ && !ready_(*dialog)))
                return;
            done = true;
            timer_.stop();
            act_(*dialog);
            if (dialog->isVisible())
                dialog->reject();
            // A dialog that refuses to close would hold the test until its time runs out.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stays open: " << dialog->windowTitle().toStdString();
                dialog->done(QDialog::Rejected);
            }
        });
        timer_.start();
    }

    bool done = false;

private:
    std::function<void(QDialog&)> act_;
    std::function<bool(QDialog&)> ready_;
    QTimer timer_;
};

// The load-disc dialog is ready once its first activation has listed the drives.
inline bool loadDiscListed(QDialog& dialog) {
    auto* prompt = qobject_cast<drives::ui::LoadDiscDialog*>(&dialog);
    return prompt && prompt->driveGrid()->isEnabled();
}

// The user of the load-disc dialog: at every prompt, once the dialog has listed the drives,
// `answer` gets the prompt's number (from 1) and the dialog; keeps the prompts' texts.
class LoadDiscPrompts {
public:
    explicit LoadDiscPrompts(std::function<void(int, drives::ui::LoadDiscDialog&)> answer)
        : answer_(std::move(answer)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog =
                qobject_cast<drives::ui::LoadDiscDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool() ||
                !loadDiscListed(*dialog))
                return;
            dialog->setProperty("answered", true);
            prompts << dialog->promptLabel()->text();
            answer_(static_cast<int>(prompts.size()), *dialog);
        });
        timer_.start();
    }

    QStringList prompts;

private:
    std::function<void(int, drives::ui::LoadDiscDialog&)> answer_;
    QTimer timer_;
};

// A user who answers every load-disc dialog once it has listed the drives: OK for as many
// prompts as `okCount` says, Stop for the ones after; keeps the prompts shown.
class LoadDiscUser : public LoadDiscPrompts {
public:
    LoadDiscUser(const core::UiGate& gate, int okCount)
        : LoadDiscPrompts([&gate, okCount](int number, drives::ui::LoadDiscDialog& dialog) {
              EXPECT_TRUE(gate.modalDialogOpen);
              (number <= okCount ? dialog.okButton() : dialog.stopButton())->click();
          }) {}
};

// The device settings dialog is ready once its first activation has listed the recorders.
inline bool driveListsFilled(QDialog& dialog) {
    auto* settings = qobject_cast<drives::ui::DeviceDialog*>(&dialog);
    return settings && settings->driveList(drives::DriveListId::Single)->count() > 0;
}

} // namespace vorkan2test

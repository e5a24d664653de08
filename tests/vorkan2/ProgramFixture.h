#pragma once
// A private home for the program: HOME and the XDG folders in a temporary folder, set for
// this process (the program started in-process) and for the programs it starts, with an
// emulated recorder E (a DVD recorder) beside them.

#include "core/testing/ScopedEnvironment.h"
#include "emulator/Emulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFont>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vorkan2test {

// The folder, made and open to its owner only (the runtime folder must be).
inline QString makePrivateFolder(const QString& folder) {
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

// HOME and the XDG folders of a private home below `base`, made; each with its variable.
inline std::vector<std::pair<const char*, QString>> privateHomeFolders(const QString& base) {
    return {{"HOME", makePrivateFolder(base + QStringLiteral("/home"))},
            {"XDG_RUNTIME_DIR", makePrivateFolder(base + QStringLiteral("/runtime"))},
            {"XDG_DATA_HOME", makePrivateFolder(base + QStringLiteral("/data"))},
            {"XDG_CACHE_HOME", makePrivateFolder(base + QStringLiteral("/cache"))},
            {"XDG_CONFIG_HOME", makePrivateFolder(base + QStringLiteral("/config"))}};
}

// Lets events through until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        const QString base = QString::fromStdString(dir.path().string());
        const auto set = [&](const char* name, const QString& folder) {
            environment_.push_back(
                std::make_unique<core::ScopedEnvironment>(name, folder.toLocal8Bit()));
            child_.insert(QString::fromLatin1(name), folder);
        };
        for (const auto& [name, folder] : privateHomeFolders(base))
            set(name, folder);
        child_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        set(emu::kEmulatorEnvironmentVariable,
            makePrivateFolder(base + QStringLiteral("/emulator")));
        environment_.push_back(
            std::make_unique<core::ScopedEnvironment>("DISCWRIGHT_TEST_VIRTUAL_TIME", "1"));
        child_.insert(QStringLiteral("DISCWRIGHT_TEST_VIRTUAL_TIME"), QStringLiteral("1"));
        addRecorder('E', "dvd-rw");
    }

    // Another emulated recorder.
    void addRecorder(char letter, const char* model) {
        emu::DriveConfig config;
        config.letter = letter;
        config.model = model;
        emu::Emulator(dir.path() / "emulator").addDrive(config);
    }

    void SetUp() override {
        // The run on a real X server (the ctest entries program_tests_on_x_*) needs one.
        if (qEnvironmentVariableIsSet("SUITE_REAL_DISPLAY_MISSING"))
            GTEST_SKIP() << "no X display: the run on a real display is skipped";
        scaleFontsOnce();
    }

    QString runtimeFolder() const { return child_.value(QStringLiteral("XDG_RUNTIME_DIR")); }
    QString dataFolder() const {
        return child_.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/VORKAN2");
    }
    QString settingsFile() const { return dataFolder() + QStringLiteral("/VORKAN2.dat"); }
    const QProcessEnvironment& childEnvironment() const { return child_; }

    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
        return vorkan2test::waitUntil(condition, timeoutMs);
    }

    testsupport::TempDir dir;

private:
    // SUITE_FONT_SCALE (1.25: a desktop set to larger fonts) scales the system's font.
    static void scaleFontsOnce() {
        static const bool scaled = [] {
            const double scale = qEnvironmentVariable("SUITE_FONT_SCALE").toDouble();
            if (scale > 0 && scale != 1) {
                QFont font = QApplication::font();
                font.setPointSizeF(font.pointSizeF() * scale);
                QApplication::setFont(font);
            }
            return true;
        }();
        (void)scaled;
    }

    std::vector<std::unique_ptr<core::ScopedEnvironment>> environment_;
    QProcessEnvironment child_ = QProcessEnvironment::systemEnvironment();
};

// Starts a program of the suite as a process, its errors passed through to the test's.
inline QProcess* startProcess(const QString& executable, const QProcessEnvironment& environment,
                              QObject* parent) {
    auto* process = new QProcess(parent);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(executable, {});
    return process;
}

// Answers every message box that comes up, in turn, with the next button of the script
// (Ok when the script has run out), and keeps the texts.
class MessageBoxAnswers final : public QObject {
public:
    MessageBoxAnswers() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->text());
            QMessageBox::StandardButton answer = QMessageBox::Ok;
            if (!script.empty()) {
                answer = script.front();
                script.erase(script.begin());
            }
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        });
        timer_.start();
    }

    std::vector<QMessageBox::StandardButton> script;
    QStringList texts;

private:
    QTimer timer_;
};

} // namespace vorkan2test

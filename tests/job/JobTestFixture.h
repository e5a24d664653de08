/*
 * Builds one BackupJob test case with every service it calls faked. The constructor points the
 * context's title and settings file into a fresh temporary folder, sets the settings a new file
 * would hold, and records every view request the job emits. The members are built in the order
 * they are declared, so each one that takes another, such as the services bundle, the options
 * editor or the two command sets, comes after the members it is given. Tests create files through
 * makeFile and makeFolder, then read back view requests and prompt texts.
 */
#pragma once
// A backup job with every outside service faked: the program context with a settings
// file in a temporary folder, the UI gate, scripted messages and dialogs, a recording main window,
// a recorder check and the item windows.

#include "core/program/Program.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/testing/ContextPaths.h"
#include "core/testing/FakeDiscAccess.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "core/testing/ScriptedEventPump.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "job/BackupJob.h"
#include "job/ContentsCommands.h"
#include "job/JobCommands.h"
#include "job/JobOptionsEditor.h"
#include "job/JobServices.h"
#include "job/testing/FakeDriveCheck.h"
#include "job/testing/RecordingBackupPageHost.h"
#include "job/testing/RecordingItemAdding.h"
#include "job/testing/ScriptedFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace job {

// The parent folders are created first so a nested path can be written in one call. The file is
// truncated, and ASSERT_TRUE can only be used in a void function: on a failed open it fails the
// test, names the path and returns before writing.
inline void writeTextFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

class JobTest : public ::testing::Test {
public:
    JobTest() {
        core::setContextPath(context, &core::ProgramPaths::appTitle,
                             core::programTitle(core::Program::Main));
        // The settings file is placed in the test's own temporary folder, so no two tests share
        // saved settings.
        core::setContextPath(context, &core::ProgramPaths::settingsFile,
                             dir.filePath(QStringLiteral("VORKAN2.dat")));
        // The settings as a fresh settings file gives them.
        context.editSettings().SkipError = true;
        context.editSettings().SplitSize = 2;
        context.editSettings().SplitSize2 = 5;
        // Every emission is kept in order with its row, so a test can check both what was
        // requested and for which row.
        QObject::connect(&job, &BackupJob::viewRequested, [this](JobViewRequest request, int row) {
            viewRequests.emplace_back(request, row);
        });
    }

    // A file or folder under the temporary folder.
    QString path(const QString& relative) const { return dir.filePath(relative); }

    // An existing file is overwritten. The returned path is the full path under the temporary
    // folder, as a job item would name it.
    QString makeFile(const QString& relative, const QByteArray& bytes = "data") {
        writeTextFile(path(relative), bytes);
        return path(relative);
    }

    QString makeFolder(const QString& relative) {
        QDir().mkpath(path(relative));
        return path(relative);
    }

    // The row is ignored: this is true if the request was emitted at least once, for any row.
    bool requested(JobViewRequest request) const {
        for (const auto& [seen, row] : viewRequests)
            if (seen == request)
                return true;
        return false;
    }

    // The texts come in the order the prompt recorded the messages.
    QStringList messageTexts() const {
        QStringList texts;
        for (const core::MessageRequest& request : prompt.requests())
            texts << request.text;
        return texts;
    }

    // Declared first, so it is destroyed last: the folder and the settings file in it are removed
    // only after every other member is gone.
    QTemporaryDir dir;
    core::ScopedDisplayLocale locale;
    core::FakeDiscAccess discs;
    core::ProgramContext context;
    core::UiGate gate;
    core::ScriptedMessagePrompt prompt;
    core::ScriptedEventPump pump;
    RecordingBackupPageHost host;
    // These take the gate, so they must follow it in declaration order.
    FakeDriveCheck drives{gate};
    ScriptedFileDialogs dialogs;
    RecordingItemAdding adding{gate};
    // Built from members declared above it, which are all constructed by then.
    JobServices services{.context = context,
                         .gate = gate,
                         .prompt = prompt,
                         .pump = pump,
                         .host = host,
                         .drives = drives,
                         .dialogs = dialogs,
                         .adding = adding,
                         .discs = discs};
    BackupJob job;
    // The editor and both command sets take the job, and the commands also take the services and
    // editor, so all of them come after those members.
    JobOptionsEditor editor{job, gate, drives};
    JobCommands commands{services, job, editor};
    ContentsCommands contentsCommands{services, job};
    std::vector<std::pair<JobViewRequest, int>> viewRequests;
};

} // namespace job

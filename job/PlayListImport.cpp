/*
 * Runs the M3U import: the user picks a play list, and each existing file it names is appended as
 * a row named after its file name. choosePlayList remembers the chosen folder in the settings
 * file. importM3UList checks that the file is there, reads it with loadListFile, and either hands
 * the lines to addEntries or shows the problem. The whole read and add runs under the gate's
 * modalDialogOpen flag and the busy pointer, and the job is marked changed only when a row was
 * added.
 */
#include "job/PlayListImport.h"

#include "core/files/FileHelpers.h"
#include "core/files/RegularFile.h"
#include "core/program/FlagGuard.h"
#include "core/program/ProgramContext.h"
#include "core/program/UiGate.h"
#include "core/settings/IniValues.h"
#include "core/settings/SettingKey.h"
#include "core/system/EventPump.h"
#include "core/system/MessagePrompt.h"
#include "core/texts/PathParts.h"
#include "job/BackupJob.h"
#include "job/ContentsRowFill.h"
#include "job/FileDialogs.h"
#include "job/ItemAdder.h"
#include "job/PlayList.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <sys/stat.h>

namespace job {

PlayListImport::PlayListImport(const JobServices& services, BackupJob& job)
    : services_(services), job_(job) {}

QString PlayListImport::choosePlayList() {
    const QString settings = services_.context.settingsFile();
    const QString section = core::kKeyM3UPath.section.toString();
    const QString key = core::kKeyM3UPath.key.toString();
    // The folder of the last chosen play list; the dialog starts there only while that folder
    // still exists.
    const QString folder =
        core::readIniValue(section, key, core::kKeyM3UPath.defaultValue(), settings);

    FileDialogRequest request;
    request.mode = FileDialogMode::Open;
    request.title = QStringLiteral("Hoardwell to DVD - Import M3U File List");
    request.filter = QStringLiteral("Multimedia Playlist File(*.m3u)");
    request.startFolder = core::folderExists(folder) ? folder : QString();
    const QString path = services_.dialogs.chooseFile(request);
    // An empty path, with nothing chosen, leaves the saved folder as it was.
    if (!path.isEmpty())
        core::writeIniValue(section, key, core::kNativePath.parentFolder(path), settings);
    return path;
}

int PlayListImport::addEntries(const QStringList& lines, const QString& folder) {
    JobContents& contents = job_.contents();
    // The first row of each name, so that each line is checked without a pass over
    // every item.
    QHash<QString, int> firstRowOfName;
    // Filled from the last row up; insert replaces, so rows 2 and 5 named "a.mp3" leave 2.
    for (int row = contents.count() - 1; row >= 0; --row)
        firstRowOfName.insert(contents.row(row).nameOnDisc, row);

    int added = 0;
    for (const QString& line : lines) {
        const QString path = playListEntryPath(line, folder);
        // Entries that name nothing, a missing file or a folder are skipped without a message and
        // are not counted.
        if (path.isEmpty() || !core::fileExists(path) || !core::isNotFolder(path))
            continue;
        // Checked before each add; when it refuses, the import stops and keeps what it has added.
        if (refuseItemAtContentsLimit(job_, services_.prompt))
            break;
        const QString name = core::kNativePath.fileNamePart(path);
        // Each added name enters the hash too, so a name repeated within the play list itself is
        // caught as well.
        if (const auto existing = firstRowOfName.constFind(name);
            existing != firstRowOfName.constEnd()) {
            contents.setCurrent(*existing);
            job_.requestView(JobViewRequest::ScrollToRow, *existing);
            const core::MessageAnswer answer = services_.prompt.ask(
                {name + QStringLiteral("\nItem name duplicated. It will be excluded."),
                 core::kTitleError, core::MessageButtons::OkCancel, core::MessageIcon::Critical});
            // OK leaves this entry out and goes on; Cancel stops the import.
            if (answer == core::MessageAnswer::Cancel)
                break;
            continue;
        }
        contents.append(fillNewItemRow(ItemKind::File, name, path, services_.discs));
        const int row = contents.count() - 1;
        firstRowOfName.insert(name, row);
        contents.setCurrent(row);
        job_.requestView(JobViewRequest::ScrollToRow, row);
        ++added;
        services_.pump.processEvents();
    }
    return added;
}

namespace {

// Nothing stands at the path. A path the system cannot follow to a file (a link loop, a folder
// it may not enter) is not missing: reading it tells the user why it cannot be read.
bool isMissing(const QString& path) {
    if (core::fileExists(path))
        return false;
    struct stat st {};
    // Only ENOENT and ENOTDIR mean missing; a link loop or a denied folder goes on to the read,
    // which names the reason. A NUL counts as missing, since stat would see a shorter path.
    return path.contains(QChar(u'\0')) || (::stat(QFile::encodeName(path).constData(), &st) != 0 &&
                                           (errno == ENOENT || errno == ENOTDIR));
}

} // namespace

void PlayListImport::importM3UList() {
    const QString path = choosePlayList();
    // A missing file returns without a message.
    if (path.isEmpty() || isMissing(path))
        return;

    job_.requestView(JobViewRequest::BusyPointer);
    int added = 0;
    {
        core::FlagGuard modal(services_.gate.modalDialogOpen);
        const PlayListRead read = loadListFile(path);
        const auto refuse = [this](const QString& text) {
            services_.prompt.ask(
                {text, core::kTitleError, core::MessageButtons::Ok, core::MessageIcon::Critical});
        };
        switch (read.problem) {
        case PlayListProblem::None:
            added = addEntries(read.lines, core::kNativePath.parentFolder(path));
            break;
        case PlayListProblem::NotRegularFile:
        case PlayListProblem::TooLarge:
        case PlayListProblem::Unreadable:
            refuse(QStringLiteral("M3U file open error!\n") + core::errorSentence(read.error));
            break;
        case PlayListProblem::Format:
            refuse(QStringLiteral("M3U file format error!"));
            break;
        }
        if (added > 0)
            job_.setJobChanged(true);
    }
    job_.requestView(JobViewRequest::NormalPointer);
}

} // namespace job

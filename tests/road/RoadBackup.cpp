/*
 * Burns a job onto emulated blanks in drives E and F and gathers the result into a BurntSet. The
 * constructor fixes the device and program settings once. `backUp` sets the per-job options,
 * builds the job, and scripts each load-disc prompt to put in blanks. It then presses Backup and
 * reads the plan, the output grid, the recent backups and the events. With a shelf emulator, an
 * external tool blanks and ejects; otherwise written discs leave the in-process drives as image
 * files, and `rowsTaken_` makes each output row's disc leave only once.
 */
#include "RoadBackup.h"

#include "EmulatorToolRun.h"

#include "core/records/RecentBackupRecord.h"

#include <QRegularExpression>

namespace roadtest {

namespace fs = std::filesystem;

RoadBackup::RoadBackup(std::optional<fs::path> shelfEmulator)
    : driver_(std::make_unique<drivestest::BackupDriver>(shelfEmulator)),
      withTool_(shelfEmulator.has_value()) {
    drivestest::BackupDriver& d = *driver_;
    d.configure(1, {u'E', u'F'});
    core::DeviceSettings& devices = d.state.context.editDevices();
    devices.severalErrorMax = 1;
    devices.severalEject = 1;
    devices.severalSkipEjectFirst = 0;
    core::ProgramSettings& settings = d.state.context.editSettings();
    settings.SplitFile = false; // the planner asks "Split or Skip?"
    settings.SkipError = true;
    settings.Finalize = false;
    settings.AutoErase = false;
    settings.FileSystem = 0; // Joliet
    // The planner's split question goes to `splitPrompt_`, whose questions `backUp` copies into
    // the set.
    d.planner.splitPrompt = &splitPrompt_;
}

BurntSet RoadBackup::backUp(const JobSpec& spec, const fs::path& discFolder) {
    drivestest::BackupDriver& d = *driver_;
    fs::create_directories(discFolder);
    d.state.context.editSettings().ExcludeEmptyFolder = spec.excludeEmptyFolder;
    d.state.context.editSettings().ExcludeTopFolder = spec.excludeTopFolder;

    // A new job on the backup page, its options, its items. The last job counts as saved, so
    // the new one asks nothing.
    d.module.job.setJobChangedFlag(false);
    d.module.commands.newJobCommand();
    d.module.editor.setJobName(spec.name);
    d.module.editor.setDiscType(spec.discType);
    d.module.editor.setBurnBackupIndex(true);
    d.module.contents.filesDropped(spec.items);

    // The wizard walked on to the ready step, which drops the last job's plan.
    d.backup.forgetCollection();

    BurntSet set;
    d.grids.output(core::ActionPage::Backup).clear();
    // The output grid was just cleared, so the disc scan starts again at row 1.
    rowsTaken_ = 0;
    splitPrompt_.questions.clear();
    d.planner.progress.asked.clear();
    // Only the events added from here on go into `set.events`.
    const qsizetype eventsBefore = d.events().size();
    const QString blankKind = QString::fromUtf8(emu::kindName(spec.blank).data());
    const auto putInBlanks = [this, &set, &spec, &discFolder,
                              &blankKind](drives::LoadDiscController& prompt) {
        // At each prompt the written discs come out before fresh blanks go into both drives, and
        // then the prompt is confirmed.
        if (withTool_) {
            runToolOnBothDrives(set, QStringLiteral("blank"), {blankKind});
        } else {
            takeOutWrittenDiscs(set, discFolder);
            for (const char letter : {'E', 'F'})
                driver_->drive(letter)->insert(emu::MediumSource::blank(spec.blank));
        }
        prompt.confirm();
    };
    d.dialog.script.clear();
    for (int prompt = 0; prompt < 120; ++prompt) // a set of up to 100 discs needs 50
        d.dialog.script.push_back(putInBlanks);
    d.pressBackup();
    d.dialog.script.clear();
    // The discs from the last prompt are still in the drives after the burn, so they are taken out
    // as well.
    if (withTool_)
        runToolOnBothDrives(set, QStringLiteral("eject"), {});
    else
        takeOutWrittenDiscs(set, discFolder);

    set.discs = d.module.plan.discCount;
    // The index name comes from the first plan row, and only when the index is on the disc.
    if (!d.module.plan.rows.empty() && d.module.plan.indexOnDisc)
        set.indexName = QString::fromStdString(d.module.plan.rows[0].name);
    const core::OutputGrid& output = d.grids.output(core::ActionPage::Backup);
    for (int row = 1; row <= output.dataRows(); ++row) {
        const core::DiscRecord record = output.record(row);
        set.rows << QStringList{record.drive, record.labelId, record.discType, record.note}.join(
            u'|');
        set.verifyRows << d.report(row);
    }
    if (d.recentBackups.dataRows() > 0)
        set.recentNote = d.recentBackups.row(d.recentBackups.dataRows()).note;
    set.splitQuestions = splitPrompt_.questions;
    set.unsupportedNames = d.planner.progress.asked;
    set.events = d.events().mid(eventsBefore);
    return set;
}

void RoadBackup::runToolOnBothDrives(BurntSet& set, const QString& command,
                                     const QStringList& arguments) {
    for (const QString& letter : {QStringLiteral("E"), QStringLiteral("F")})
        set.shelved << shelvedNames(runEmulatorTool(QStringList{command, letter} + arguments));
}

void RoadBackup::takeOutWrittenDiscs(BurntSet& set, const fs::path& discFolder) {
    static const QRegularExpression label(QStringLiteral("^Backup #(\\d+)$"));
    const core::OutputGrid& output = driver_->grids.output(core::ActionPage::Backup);
    // Example: with `rowsTaken_` 2 and four rows, records 3 and 4 are read. A row whose label is
    // not "Backup #n" or whose drive is empty is counted but not taken out. Disc 3 becomes
    // `discFolder`/disc3.img, recorded only when the removal succeeds.
    for (; rowsTaken_ < output.dataRows(); ++rowsTaken_) {
        const core::DiscRecord record = output.record(rowsTaken_ + 1);
        const QRegularExpressionMatch number = label.match(record.labelId);
        if (!number.hasMatch() || record.drive.isEmpty())
            continue;
        const int disc = number.captured(1).toInt();
        const fs::path prefix = discFolder / ("disc" + std::to_string(disc));
        if (driver_->drive(record.drive.front().toLatin1())->remove(prefix))
            set.images[disc] = prefix.string() + ".img";
    }
}

} // namespace roadtest

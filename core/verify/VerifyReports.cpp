/*
 * Fills the verify report grid and keeps its caption and the error-only filter. While a disc is
 * verified, addVerifyResultRow appends one row per file and saveVerifyReport writes the grid to
 * LOG/$n.log through VerifyReportFile. showVerifyReport later reads such a file back, applies the
 * same filter and replaces the grid. The caption and the enabled flag emit their signals only when
 * the value really changes. clearDiscLogs deletes every numbered report in the LOG folder.
 */
#include "core/verify/VerifyReports.h"

#include "core/program/ProgramContext.h"
#include "core/program/ProgramWide.h"
#include "core/program/UiGate.h"
#include "core/records/OutputGrid.h"
#include "core/texts/PathParts.h"
#include "core/verify/VerifyReportFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace core {

namespace {

const QString kCaption = QStringLiteral("&Verify Report");

} // namespace

VerifyReports::VerifyReports(const ProgramContext& context, const UiGate& gate,
                             VerifyReportGrid& report, const OutputGrid& backupOutput,
                             QObject* parent)
    : QObject(parent), context_(context), gate_(gate), report_(report), backupOutput_(backupOutput),
      caption_(kCaption) {}

VerifyReportGrid& VerifyReports::grid() {
    return report_;
}

void VerifyReports::setCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    emit captionChanged(caption_);
}

void VerifyReports::resetCaption() {
    setCaption(kCaption);
}

void VerifyReports::setCaptionForLabel(const QString& label) {
    setCaption(kCaption + QStringLiteral(" - ") + label);
}

void VerifyReports::clearReport() {
    grid().clear();
}

void VerifyReports::setOnlyShowErrorFileEnabled(bool enabled) {
    if (enabled == onlyShowErrorFileEnabled_)
        return;
    onlyShowErrorFileEnabled_ = enabled;
    emit onlyShowErrorFileEnabledChanged(enabled);
}

void VerifyReports::addVerifyResultRow(int disc, const QString& nameOnDisc, const QString& result,
                                       const QString& sourcePath) {
    // The row keeps only the name part of the disc path, and the filter is applied at once, so a
    // passed file added while the box is ticked never appears.
    VerifyReportRow row{kDiscPath.fileNamePart(nameOnDisc), result, sourcePath, false};
    row.hidden = onlyShowErrorFile_ && row.passed();

    const int r = grid().rows(); // the row the new one becomes
    const QString& name = row.fileName;
    // The special source texts apply only on disc 1 and only to the first rows: an index named
    // VORKAN*.BDX or _VORKAN*.BDX (the extension in any case) while rows() is below 2, and the
    // restore-kit installer while rows() is below 3. For example, an index file arriving when
    // rows() is already 2 keeps its real source path.
    if (disc == 1 && r < 2 && name.toUpper().endsWith(QLatin1String(".BDX")) &&
        (name.startsWith(QLatin1String("_VORKAN")) || name.startsWith(QLatin1String("VORKAN"))))
        row.sourcePath = QStringLiteral("Backup Index");
    else if (name == core::kRestoreKitInstallerName && disc == 1 && r < 3)
        row.sourcePath = QStringLiteral("Mendloft Installer");

    grid().append(std::move(row));
    grid().showCell(r, 0);
}

bool VerifyReports::saveVerifyReport(int n) {
    return VerifyReportFile::write(reportPath(n), grid());
}

void VerifyReports::showVerifyReport(int row) {
    // The caption is set before the read, so even a missing report still names its disc; the label
    // comes from column 5 of the output grid.
    setCaptionForLabel(backupOutput_.text(row, 5));
    auto rows = VerifyReportFile::read(reportPath(row));
    // A missing or unreadable file empties the grid rather than leaving another disc's rows on
    // screen.
    if (!rows) {
        grid().clear();
        return;
    }
    // Rows read back arrive all shown, so the filter is applied again here, and failed rows are
    // explicitly set to shown.
    if (onlyShowErrorFile_) {
        for (VerifyReportRow& line : *rows)
            line.hidden = line.passed();
    }
    grid().replaceAll(std::move(*rows));
}

void VerifyReports::outputRowOpened(int row) {
    // No other report is swapped in while an action or task is running.
    if (gate_.actionBusy || gate_.taskInProgress)
        return;
    // The output grid must hold more than 2 rows and the clicked row must not be row 0.
    if (backupOutput_.rows() > 2 && row > 0)
        showVerifyReport(row);
}

void VerifyReports::showOnlyFailedFiles(bool ticked) {
    // The flag is stored even when the grid is empty, so rows added later follow it;
    // hidePassedRows runs only when records exist.
    onlyShowErrorFile_ = ticked;
    if (grid().hasRecords())
        grid().hidePassedRows(ticked);
}

void VerifyReports::clearDiscLogs() {
    // Every report, not only $1 up to the first gap: a report left behind by a failed
    // save would otherwise be shown later for another disc.
    static const QRegularExpression reportName(QStringLiteral("^\\$[0-9]+\\.log$"));
    QDir folder(context_.dataFolder() + QStringLiteral("/LOG"));
    const QStringList names =
        folder.entryList({QStringLiteral("$*.log")}, QDir::Files | QDir::Hidden | QDir::System);
    // The "$*.log" wildcard also lists names such as "$a.log", so the pattern narrows the list to
    // digits only; the result of each remove is not checked.
    for (const QString& name : names) {
        if (reportName.match(name).hasMatch())
            folder.remove(name);
    }
}

QString VerifyReports::reportPath(int n) const {
    // n is not checked; for example, 3 gives <dataFolder>/LOG/$3.log.
    return context_.dataFolder() + QStringLiteral("/LOG/$") + QString::number(n) +
           QStringLiteral(".log");
}

} // namespace core

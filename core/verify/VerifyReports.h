#pragma once
// The verify reports of the backup page. While the disc writer verifies a disc it adds
// one row per planned file to the report grid and then saves the report as LOG/$n.log,
// n being the disc's row in the backup output grid; double-clicking an output row shows
// that disc's report again. The reports live for one program run.

#include <QObject>
#include <QString>

namespace core {

class OutputGrid;
class ProgramContext;
class VerifyReportGrid;
struct UiGate;

class VerifyReports final : public QObject {
    Q_OBJECT

public:
    // `report` is the backup page's error grid, `backupOutput` its output grid.
    VerifyReports(const ProgramContext& context, const UiGate& gate, VerifyReportGrid& report,
                  const OutputGrid& backupOutput, QObject* parent = nullptr);

    // The caption of the report's drop-down button: "&Verify Report", or
    // "&Verify Report - " and the volume label of the disc whose report is shown.
    const QString& caption() const { return caption_; }
    void resetCaption();
    void setCaptionForLabel(const QString& label);

    // Empties the report grid to its caption row.
    void clearReport();

    // Adds the result of one file; the row is hidden while only error files are
    // listed and the file passed. On disc 1 the backup index and the restore-kit
    // installer show what they are in place of their source path.
    void addVerifyResultRow(int disc, const QString& nameOnDisc, const QString& result,
                            const QString& sourcePath);

    // Stores the report rows as LOG/$n.log, replacing an older file. Errors are ignored
    // (false for tests).
    bool saveVerifyReport(int n);

    // Shows the report of row `row` of the backup output grid: the caption names its
    // disc; a missing report shows an empty list.
    void showVerifyReport(int row);

    // A double click on the backup output grid: another disc's report is shown when no
    // action runs and the grid holds at least two discs.
    void outputRowOpened(int row);

    // "List error file only": ticked hides the rows of passed files (and keeps later
    // rows of passed files hidden), unticked shows every row.
    bool onlyShowErrorFile() const { return onlyShowErrorFile_; }
    void showOnlyFailedFiles(bool ticked);
    // The box cannot be clicked while a disc is verified.
    bool onlyShowErrorFileEnabled() const { return onlyShowErrorFileEnabled_; }
    void setOnlyShowErrorFileEnabled(bool enabled);

    // Deletes every report file ($<number>.log) in the LOG folder.
    void clearDiscLogs();

    QString reportPath(int n) const;

signals:
    void captionChanged(const QString& caption);
    void onlyShowErrorFileEnabledChanged(bool enabled);

private:
    VerifyReportGrid& grid();
    void setCaption(const QString& caption);

    const ProgramContext& context_;
    const UiGate& gate_;
    VerifyReportGrid& report_;
    const OutputGrid& backupOutput_;
    QString caption_;
    bool onlyShowErrorFile_ = false;
    bool onlyShowErrorFileEnabled_ = true;
};

} // namespace core

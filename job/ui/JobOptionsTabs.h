#pragma once
// The job's option tabs: "Backup Options", "File Filters" and "Split-and-Span". Every
// control shows the job's options and passes the user's changes to the editor, whose
// rules decide what the control then shows.

#include <QTabWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace job {
class BackupJob;
class JobOptionsEditor;
} // namespace job

namespace job::ui {

class JobOptionsTabs final : public QTabWidget {
    Q_OBJECT

public:
    JobOptionsTabs(BackupJob& job, JobOptionsEditor& editor, QWidget* parent = nullptr);

    // Shows the job's options in every control.
    void refresh();

signals:
    // The help button of the split-and-span tab: the topic to open.
    void helpRequested(const QString& topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBackupOptions();
    QWidget* buildFileFilters();
    QWidget* buildSplitAndSpan();
    // Runs a change through the editor, then shows what the rules left.
    template <typename Change>
    void user(Change change);

    BackupJob& job_;
    JobOptionsEditor& editor_;

    QComboBox* discType_ = nullptr;
    QButtonGroup* backupType_ = nullptr;
    QCheckBox* burnBackupIndex_ = nullptr;
    QCheckBox* burnMendloft_ = nullptr;
    QCheckBox* autoErase_ = nullptr;
    QCheckBox* finalizeDisc_ = nullptr;

    QComboBox* include_ = nullptr;
    QComboBox* exclude_ = nullptr;
    QCheckBox* dateFilter_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QLineEdit* days_ = nullptr;
    QLabel* daysLabel_ = nullptr;
    QCheckBox* attributes_[4] = {};

    QButtonGroup* splitAndSpan_ = nullptr;
    QComboBox* fileSize_ = nullptr;
    QComboBox* discSize_ = nullptr;
};

} // namespace job::ui

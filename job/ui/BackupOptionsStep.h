#pragma once
// The options panel of the backup wizard's (hidden) options step: skipping unreadable
// source files and the file system. The main window adds its device button.

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;

namespace job {
class BackupJob;
class JobOptionsEditor;
} // namespace job

namespace job::ui {

class BackupOptionsStep final : public QWidget {
    Q_OBJECT

public:
    BackupOptionsStep(BackupJob& job, JobOptionsEditor& editor, QWidget* parent = nullptr);

    // Places the device button of the step.
    void setDeviceButton(QWidget* button);

    void refresh();

private:
    BackupJob& job_;
    JobOptionsEditor& editor_;
    QCheckBox* skipError_;
    QButtonGroup* fileSystem_;
    QHBoxLayout* deviceRow_;
};

} // namespace job::ui

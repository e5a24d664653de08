/*
 * Keeps the options step's check box and file-system radio pair in step with the job's options, in
 * both directions. A click goes to the options editor, and then refresh() reads the job back. The
 * job's optionsChanged signal also calls refresh(), so the widgets show the job's state whatever
 * changed it. refresh() only touches a widget whose state differs, and it blocks that widget's
 * signals while doing so, so mirroring the job never feeds back into the editor.
 */
#include "job/ui/BackupOptionsStep.h"

#include "job/BackupJob.h"
#include "job/JobOptionsEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace job::ui {

BackupOptionsStep::BackupOptionsStep(BackupJob& job, JobOptionsEditor& editor, QWidget* parent)
    : QWidget(parent), job_(job), editor_(editor),
      skipError_(new QCheckBox(QStringLiteral("Automatically skip error file"))),
      fileSystem_(new QButtonGroup(this)), deviceRow_(new QHBoxLayout) {
    auto* joliet = new QRadioButton(QStringLiteral("Joliet"));
    auto* udf = new QRadioButton(QStringLiteral("UDF 1.50"));
    // The enum value is the button's id, so idClicked hands back the choice through a cast, and
    // refresh() finds the button for a stored choice through the same cast.
    fileSystem_->addButton(joliet, static_cast<int>(FileSystemChoice::Joliet));
    fileSystem_->addButton(udf, static_cast<int>(FileSystemChoice::Udf150));

    auto* fileSystemRow = new QHBoxLayout;
    fileSystemRow->addWidget(joliet);
    fileSystemRow->addWidget(udf);
    fileSystemRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(skipError_);
    layout->addLayout(fileSystemRow);
    layout->addLayout(deviceRow_);
    layout->addStretch(1);

    connect(skipError_, &QCheckBox::clicked, this, [this](bool ticked) {
        editor_.setSkipError(ticked);
        // Reads the job's options back, so the box shows what the job now holds.
        refresh();
    });
    connect(fileSystem_, &QButtonGroup::idClicked, this, [this](int id) {
        editor_.setFileSystem(static_cast<FileSystemChoice>(id));
        refresh();
    });
    connect(&job_, &BackupJob::optionsChanged, this, &BackupOptionsStep::refresh);
    // Sets the widgets from the job before the step is first shown.
    refresh();
}

void BackupOptionsStep::setDeviceButton(QWidget* button) {
    deviceRow_->addWidget(button);
    // The stretch after the button keeps it at the left end of its row.
    deviceRow_->addStretch(1);
}

void BackupOptionsStep::refresh() {
    const JobOptions& o = job_.options();
    // The blocker keeps the mirrored state from emitting the box's signals.
    if (skipError_->isChecked() != o.skipError) {
        const QSignalBlocker quiet(skipError_);
        skipError_->setChecked(o.skipError);
    }
    // A stored choice with no button in the group leaves the radios alone; checking the one button
    // is enough because a button group is exclusive by default.
    if (QAbstractButton* button = fileSystem_->button(static_cast<int>(o.fileSystem));
        button && !button->isChecked()) {
        const QSignalBlocker quiet(button);
        button->setChecked(true);
    }
}

} // namespace job::ui

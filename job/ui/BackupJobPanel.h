#pragma once
// The first step of the backup wizard: the job name, the option tabs, the contents
// grid with its item buttons, and the new-job and open-job buttons. The main window
// places it and adds what belongs to it (the save button, the estimate, the context
// menu of the grid); the panel carries out the job's view requests.

#include "job/JobButtonStates.h"
#include "job/JobViewRequest.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace job {
struct JobModule;
}

namespace job::ui {

class ContentsView;
class JobOptionsTabs;

class BackupJobPanel final : public QWidget {
    Q_OBJECT

public:
    BackupJobPanel(JobModule& module, const QString& invalidNameChars, QWidget* parent = nullptr);
    ~BackupJobPanel() override;

    ContentsView* contentsView() const { return contents_; }
    JobOptionsTabs* optionsTabs() const { return tabs_; }
    QLineEdit* jobNameBox() const { return jobName_; }

    // Places the estimate's widgets below the grid.
    void addBelowContents(QWidget* widget);

signals:
    // A right click on the grid: the main window shows the grid's menu.
    void contentsContextMenuRequested(const QPoint& globalPos);
    // A help button: the topic to open.
    void helpRequested(const QString& topic);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildItemButtons();
    void onViewRequest(JobViewRequest request, int row);
    void showJobButtons(const JobButtonStates& states);
    void showJobName();
    void setBusy(bool busy);

    JobModule& module_;
    QLineEdit* jobName_;
    QLabel* jobNameLabel_;
    QPushButton* newJob_;
    QPushButton* openJob_;
    JobOptionsTabs* tabs_;
    ContentsView* contents_;
    QLabel* opening_;
    QVBoxLayout* belowContents_;
    QPushButton* addItems_ = nullptr;
    QPushButton* createItem_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* moveUp_ = nullptr;
    QPushButton* moveDown_ = nullptr;
    bool busy_ = false;
};

} // namespace job::ui

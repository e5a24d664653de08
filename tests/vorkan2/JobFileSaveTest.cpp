// Saving a job onto an existing job file asks before the file is replaced: No keeps the file
// as it was, byte for byte, and shows the save dialog again; Yes replaces it. Saving to a new
// file asks nothing. The dialog starts in the home folder while no job folder is stored.

#include "ProgramFixture.h"
#include "RunningProgram.h"

#include "job/JobModule.h"

#include <QFileDialog>

namespace vorkan2test {
namespace {

using namespace core;
using namespace shell;

// Answers the dialogs that come up, in turn: a save dialog by choosing `file` (or cancelling
// once nothing is left to choose), a message box with the next answer; keeps the texts.
class SaveDialogScript final : public QObject {
public:
    SaveDialogScript(QString file, std::vector<QMessageBox::StandardButton> answers)
        : file_(std::move(file)), answers_(std::move(answers)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start();
    }

    int dialogsShown = 0;
    QString firstFolder; // where the first save dialog started
    QStringList questions;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            questions << box->text();
            box->button(answers_.empty() ? QMessageBox::No : answers_.front())->click();
            if (!answers_.empty())
                answers_.erase(answers_.begin());
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal);
                   dialog && dialog->isVisible()) {
            if (dialogsShown == 0)
                firstFolder = dialog->directory().absolutePath();
            if (++dialogsShown > 2) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file_);
            static_cast<QDialog*>(dialog)->accept(); // as its Save button does
        }
    }

    QString file_;
    std::vector<QMessageBox::StandardButton> answers_;
    QTimer timer_;
};

// A job of one folder, "Photos", on the backup page.
void addPhotosFolder(RunningProgram& run, const QString& folder) {
    run.choose(CommandButton::Action, kTaskBackup);
    job::ContentsRow item;
    item.kind = job::ItemKind::Folder;
    item.nameOnDisc = QStringLiteral("Photos");
    item.sourcePath = folder;
    run.program->jobModule().job.contents().append(item);
}

TEST_F(ProgramTest, SavingOntoAnExistingJobFileAsksAndNoKeepsTheFile) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    addPhotosFolder(run, QString::fromStdString(dir.path().string()));

    const QString file = QString::fromStdString((dir / "kept.jbf").string());
    const QByteArray before("a job file the user keeps\r\n\0\xff", 29);
    {
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(before);
    }
    const auto bytes = [&] {
        QFile saved(file);
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    };
    const QString question =
        file + QStringLiteral("\nThis file already exists.\nDo you want to replace it?");
    {
        SaveDialogScript script(file, {QMessageBox::No, QMessageBox::No});
        run.shell().services.job.saveJobCommand();
        EXPECT_EQ(script.dialogsShown, 3); // asked again after each No, then cancelled
        EXPECT_EQ(script.firstFolder, QDir::homePath()) << "no job folder stored yet";
        EXPECT_EQ(script.questions, (QStringList{question, question}));
    }
    EXPECT_EQ(bytes(), before);

    QString openFolder;
    NextDialog open([&](QDialog& dialog) {
        openFolder = static_cast<QFileDialog&>(dialog).directory().absolutePath();
    });
    run.shell().services.job.openJobFile(QString());
    EXPECT_EQ(openFolder, QDir::homePath());

    SaveDialogScript script(file, {QMessageBox::Yes});
    run.shell().services.job.saveJobCommand();
    EXPECT_EQ(script.questions, QStringList{question});
    EXPECT_NE(bytes(), before);
    EXPECT_TRUE(bytes().contains("Photos"));
}

TEST_F(ProgramTest, SavingToANewJobFileAsksNothing) {
    RunningProgram run(runtimeFolder());
    ASSERT_TRUE(waitUntil([&] { return run.window().isVisible(); }));
    addPhotosFolder(run, QString::fromStdString(dir.path().string()));
    const QString file = QString::fromStdString((dir / "new.jbf").string());
    SaveDialogScript script(file, {});
    run.shell().services.job.saveJobCommand();
    EXPECT_EQ(script.dialogsShown, 1);
    EXPECT_EQ(script.questions, QStringList{});
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Photos"));
}

} // namespace
} // namespace vorkan2test

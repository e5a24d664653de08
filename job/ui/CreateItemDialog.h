#pragma once
// The create-item dialog: a file or folder that need not exist yet, given by its kind, its
// name on disc and its full source path. A valid OK hands the item over and closes; a name
// or path that fails the rules is explained and the dialog stays open.

#include "job/ContentsRow.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core {
class MessagePrompt;
}

namespace job {
class JobContents;
}

namespace job::ui {

class CreateItemDialog final : public QDialog {
    Q_OBJECT

public:
    using Create = std::function<void(ItemKind kind, const QString& name, const QString& path)>;

    CreateItemDialog(const JobContents& contents, core::MessagePrompt& prompt, Create create,
                     QWidget* parent = nullptr);

    QRadioButton* fileOption() const { return file_; }
    QRadioButton* folderOption() const { return folder_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* pathBox() const { return path_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* pathLabel() const { return pathLabel_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void typeChosen();
    void updateCreateButton();
    void confirm();

    const JobContents& contents_;
    core::MessagePrompt& prompt_;
    Create create_;
    QRadioButton* file_;
    QRadioButton* folder_;
    QLineEdit* name_;
    QLineEdit* path_;
    QLabel* nameLabel_;
    QLabel* pathLabel_;
    QPushButton* ok_;
    bool activated_ = false;
};

} // namespace job::ui

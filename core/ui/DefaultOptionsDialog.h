#pragma once
// "Default Options": the defaults that new backup jobs and restores start from. It shows
// the program settings when it opens, "Reset Default" puts the factory values into its
// controls only, "Save" writes the settings (with the main window's placement) and reads
// them back, and "Cancel" or the close box change nothing. A job or a restore that is
// already open keeps its own options.

#include "core/settings/DefaultOptionsForm.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace core {

class ProgramContext;
class BusyPointer;
class InitDataStore;
class Launcher;

class DefaultOptionsDialog final : public QDialog {
    Q_OBJECT

public:
    // iconFolder: where the dialog's pictures are.
    DefaultOptionsDialog(ProgramContext& context, InitDataStore& store, Launcher& launcher,
                         BusyPointer* busy, const QString& iconFolder, QWidget* parent = nullptr);

    // The controls as a form, and a form into the controls.
    DefaultOptionsForm form() const;
    void showForm(const DefaultOptionsForm& form);

    QPushButton* saveButton() const { return save_; }
    QPushButton* resetButton() const { return reset_; }
    QPushButton* cancelButton() const { return cancel_; }
    QToolButton* helpButton(int index) const { return help_[static_cast<std::size_t>(index)]; }
    QLabel* fileSystemDescription(int index) const {
        return descriptions_[static_cast<std::size_t>(index)];
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildBackupGroup();
    QWidget* buildRestoreGroup();
    QWidget* buildButtons();
    void showFileSystemDescriptions();
    void confirm();

    ProgramContext& context_;
    InitDataStore& store_;
    Launcher& launcher_;
    BusyPointer* busy_;
    QButtonGroup* splitAndSpan_;
    QButtonGroup* fileSystem_;
    QButtonGroup* restoreOpt_;
    QComboBox* fileSize_;
    QComboBox* discSize_;
    QCheckBox* finalizeDisc_;
    QCheckBox* autoErase_;
    QCheckBox* skipError_;
    QCheckBox* excludeTopFolder_;
    QCheckBox* excludeEmptyFolder_;
    QCheckBox* skipOpen_;
    QCheckBox* skipSystem_;
    std::array<QLabel*, 2> descriptions_{};
    std::array<QToolButton*, 2> help_{};
    QPushButton* save_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace core

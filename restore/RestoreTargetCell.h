#pragma once
// The restore target of the restore page: the folder the files are restored into, chosen
// in the folder dialog or typed into its cell, remembered as the Target setting, with the
// free space of its file system as the cell's tooltip. The restore reads the cell's text.

#include <QObject>
#include <QString>

namespace core {
class FolderPicker;
class MessagePrompt;
class ProgramContext;
struct UiGate;
} // namespace core

namespace restore {

inline const QString kChooseTargetTitle =
    QStringLiteral("Select where you want the files to be restored to:");
inline const QString kInvalidTargetMessage = QStringLiteral("Invalid restore folder name!");

class RestoreTargetCell : public QObject {
    Q_OBJECT

public:
    RestoreTargetCell(const core::ProgramContext& context, const core::UiGate& gate,
                      core::MessagePrompt& prompt, core::FolderPicker& folders,
                      QObject* parent = nullptr);

    // The cell's text; "" when no target is chosen.
    QString text() const { return text_; }
    // "Free space in drive <mount point>  <size>", or "".
    QString toolTip() const { return toolTip_; }

    // Puts a folder into the cell as it is (the page's entry, the saved target).
    void setText(const QString& folder);

    // The Browse button (and the menu's "Select Restoration Folder..."): nothing while an
    // action runs; otherwise the folder dialog, then the free space.
    void browseRestoreFolder();

    // The folder dialog: a chosen folder goes into the cell exactly as the dialog returns
    // it and is saved as the Target setting; a cancelled dialog changes nothing.
    void chooseRestoreFolder();

    // The tooltip from the free space of the file system that holds the cell's folder.
    void showRestoreTargetFreeSpace();

    // Before the user edits the cell: refused (false) while an action runs.
    bool beginRestoreTargetEdit();

    // After the user typed `typed` into the cell. A text of blanks is kept as typed and
    // neither checked nor saved. Otherwise it is trimmed and loses every trailing "/" (the
    // root stays "/"); an existing folder named by an absolute path is taken and saved,
    // anything else (a relative path too) is refused with "Invalid restore folder name!"
    // and the text from before the edit comes back.
    // True when the cell is to be opened for editing again.
    bool acceptRestoreTarget(const QString& typed);

signals:
    // The text or the tooltip changed.
    void changed();

private:
    void setTextAndSave(const QString& folder);

    const core::ProgramContext& context_;
    const core::UiGate& gate_;
    core::MessagePrompt& prompt_;
    core::FolderPicker& folders_;
    QString text_;
    QString toolTip_;
    QString oldText_; // OldRestoreTarget: the text when the edit began
};

} // namespace restore

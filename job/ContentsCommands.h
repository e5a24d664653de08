#pragma once
// The editing commands of the contents grid: adding (through the item windows),
// creating, renaming, the include-subfolder box, deleting, clearing, moving and
// sorting. Which edits mark the job changed, and how:
//   delete, clear all, include-subfolder box, create item: setJobChanged(true)
//   (the estimate result is hidden);
//   move up, move down, rename: the flag only (the estimate result stays).

#include "job/ContentsColumn.h"
#include "job/ContentsEditHandler.h"
#include "job/ContentsRow.h"
#include "job/ContentsSort.h"
#include "job/JobServices.h"

#include <QStringList>

#include <optional>

namespace job {

class BackupJob;

class ContentsCommands final : public ContentsEditHandler {
public:
    ContentsCommands(const JobServices& services, BackupJob& job);

    // The add button: the item selector (ignored while an action is busy).
    void addItems();
    // The create-item button: the create-item dialog (ignored while an action is busy).
    void createItem();
    // Files dropped onto the grid: the add-data window adds them.
    void filesDropped(const QStringList& paths);

    // Appends an item whose source need not exist yet (the create-item dialog's OK);
    // returns the kind the row got.
    ItemKind appendCreatedItem(ItemKind kind, const QString& nameOnDisc, const QString& sourcePath);

    void deleteItem();
    // The Delete key on the grid: asks first; nothing while deleting is disabled.
    void deleteKey();
    void clearAll();
    void moveUp();
    void moveDown();

    // A header click; nothing while no item row is current. Returns whether the
    // column was sorted ascending (first click) or descending (next click).
    std::optional<bool> sortBy(ContentsColumn column);

    bool renameItem(int row, const QString& text) override;
    void setIncludeSubfolders(int row, bool ticked) override;

private:
    JobServices services_;
    BackupJob& job_;
    ContentsSort sort_;
};

} // namespace job

/*
 * Loads and saves one record list as a grid file at path_. load maps GridFile's status to data
 * rows: a missing file gives none, a damaged one is moved aside and reported, and a good one loses
 * its caption row 0. save writes every grid row and column along with the hidden-column flags. It
 * refuses when the path is empty or when a failed rename during load set savingBlocked_, so that
 * guard only takes effect once load has run.
 */
#include "core/records/RecordFile.h"

#include "core/gridfile/GridFile.h"
#include "core/grids/TextGrid.h"
#include "core/system/MessagePrompt.h"

#include <QDir>

namespace core {

std::vector<QList<QString>> RecordFile::load(MessagePrompt& prompt) {
    std::vector<QList<QString>> rows;
    if (path_.isEmpty())
        return rows;
    GridLoadResult loaded = GridFile::load(path_, kind_);
    // A missing file counts as an empty list, with no message.
    if (loaded.status == GridLoadStatus::Missing)
        return rows;
    if (loaded.status == GridLoadStatus::Damaged) {
        const QString aside = GridFile::setAside(path_);
        MessageRequest message;
        message.title = kTitleError;
        message.icon = MessageIcon::Exclamation;
        if (aside.isEmpty()) {
            // The unreadable file is still at path_, so all later saves are refused rather than
            // written over it.
            savingBlocked_ = true;
            message.text = QStringLiteral("The %1 file \"%2\" cannot be read (%3) and could not "
                                          "be renamed. Changes to the %1 are not saved until "
                                          "the program starts again.")
                               .arg(what_, QDir::toNativeSeparators(path_), loaded.error);
        } else {
            message.text = QStringLiteral("The %1 file cannot be read (%2). It was renamed to "
                                          "\"%3\" and the %1 start empty.")
                               .arg(what_, loaded.error, QDir::toNativeSeparators(aside));
        }
        // The answer is ignored; the prompt only informs the user.
        prompt.ask(message);
        return rows;
    }
    // Row 0 is the caption row, which the owner writes anew.
    const QList<GridRow>& stored = loaded.data.rows;
    // Room for every row but the caption: 5 stored rows reserve 4. An empty grid reserves 0
    // instead of converting -1 to a huge size.
    rows.reserve(stored.size() > 0 ? static_cast<std::size_t>(stored.size() - 1) : 0);
    for (qsizetype r = 1; r < stored.size(); ++r)
        rows.push_back(stored[r].cells);
    return rows;
}

bool RecordFile::save(const TextGrid& grid) {
    // An empty path writes nothing and reports false, the same as a blocked save.
    if (path_.isEmpty() || savingBlocked_)
        return false;
    GridData data;
    data.kind = kind_.name;
    // The column count is taken from the grid being saved, not from kind_.
    data.columns = grid.columnCount();
    for (int c = 0; c < data.columns; ++c)
        data.hiddenColumns.append(grid.column(c).hidden);
    data.rows.reserve(grid.rows());
    for (int r = 0; r < grid.rows(); ++r) {
        GridRow row;
        row.cells.reserve(data.columns);
        for (int c = 0; c < data.columns; ++c)
            row.cells.append(grid.text(r, c));
        data.rows.append(std::move(row));
    }
    return GridFile::save(path_, data);
}

} // namespace core

/*
 * Picks out the rows whose source is a disc place and builds the refusal message from them, naming
 * at most ten items and counting the rest.
 */
#include "job/ItemsOnDiscs.h"

#include "job/JobContents.h"

namespace job {

namespace {

// A message box shows this many items; a job may hold 10,000.
constexpr qsizetype kNamedItems = 10;

} // namespace

QStringList itemsOnDiscs(const JobContents& contents) {
    QStringList items;
    for (const ContentsRow& row : contents.rows())
        if (std::holds_alternative<core::DiscPlace>(row.source))
            items << row.sourcePath; // as the grid shows it
    return items;
}

std::optional<QString> itemsOnDiscsRefusal(const JobContents& contents) {
    const QStringList items = itemsOnDiscs(contents);
    // With no items on discs there is no refusal, and the planner run may go on.
    if (items.isEmpty())
        return std::nullopt;
    // The count chooses singular or plural wording, in both the opening and the closing sentence.
    const bool one = items.size() == 1;
    QString text = one ? QStringLiteral("This item is on a disc in a drive, which a backup cannot "
                                        "read from:\n")
                       : QStringLiteral("These items are on discs in drives, which a backup "
                                        "cannot read from:\n");
    // mid(0, 10) takes the first ten paths; with 13 items the text names 10 of them and then adds
    // "... and 3 more".
    text += items.mid(0, kNamedItems).join(u'\n');
    if (items.size() > kNamedItems)
        text += QStringLiteral("\n... and %1 more").arg(items.size() - kNamedItems);
    return text + (one ? QStringLiteral("\nAdd the folder where the system mounts the disc "
                                        "instead.")
                       : QStringLiteral("\nAdd the folders where the system mounts the discs "
                                        "instead."));
}

} // namespace job

/*
 * Sorts a job's rows into those a backup can take and the two kinds it refuses, and builds the
 * grid's mark and the refusal message from that. refusalOf decides each row, and sourcesOf
 * collects the source paths of one kind in grid order. The paragraph builders name the first ten
 * items of each kind and count the rest, and refusedItemsMessage joins the paragraphs that apply.
 */
#include "job/RefusedItems.h"

#include "job/JobContents.h"

namespace job {

namespace {

// A message box shows this many items of each kind; a job may hold 10,000.
constexpr qsizetype kNamedItems = 10;

QStringList sourcesOf(const JobContents& contents, ItemRefusal refusal) {
    QStringList items;
    // Every row is checked, in grid order; with one call per kind, the message scans the rows
    // twice.
    for (const ContentsRow& row : contents.rows())
        if (refusalOf(row) == refusal)
            items << row.sourcePath; // as the grid shows it
    return items;
}

// The first items, one a line (each in quotes when `quoted`), and how many more.
QString namedItems(const QStringList& items, bool quoted) {
    QStringList named = items.mid(0, kNamedItems);
    if (quoted)
        for (QString& item : named)
            item = u'"' + item + u'"';
    QString text = named.join(u'\n');
    // Example: 13 items give 10 lines and "... and 3 more"; exactly 10 items give no tail.
    if (items.size() > kNamedItems)
        text += QStringLiteral("\n... and %1 more").arg(items.size() - kNamedItems);
    return text;
}

QString onDiscsParagraph(const QStringList& items) {
    // The wording follows the count: one item is singular, two or more plural; the items go
    // unquoted.
    const bool one = items.size() == 1;
    return (one ? QStringLiteral("This item is on a disc in a drive, which a backup cannot read "
                                 "from:\n")
                : QStringLiteral("These items are on discs in drives, which a backup cannot read "
                                 "from:\n")) +
           namedItems(items, false) +
           (one ? QStringLiteral("\nAdd the folder where the system mounts the disc instead.")
                : QStringLiteral("\nAdd the folders where the system mounts the discs instead."));
}

// Each text in quotes: what makes it no full path may be a blank, or nothing at all.
QString withoutPlaceParagraph(const QStringList& items) {
    const bool one = items.size() == 1;
    return (one ? QStringLiteral("The source path of this item is not a full path of this "
                                 "machine, so a backup cannot tell which file or folder it "
                                 "names:\n")
                : QStringLiteral("The source paths of these items are not full paths of this "
                                 "machine, so a backup cannot tell which files or folders they "
                                 "name:\n")) +
           namedItems(items, true) +
           (one ? QStringLiteral("\nAdd the item by its full path instead, beginning with \"/\".")
                : QStringLiteral("\nAdd the items by their full paths instead, beginning with "
                                 "\"/\"."));
}

} // namespace

ItemRefusal refusalOf(const ContentsRow& row) {
    // A missing source is tested first, so isOnDisc is asked only of rows that have one.
    if (!row.source)
        return ItemRefusal::NoPlace;
    return row.isOnDisc() ? ItemRefusal::OnDisc : ItemRefusal::None;
}

QString refusalReason(ItemRefusal refusal) {
    switch (refusal) {
    case ItemRefusal::None:
        return {};
    case ItemRefusal::OnDisc:
        return kItemOnDiscReason;
    case ItemRefusal::NoPlace:
        return kItemWithoutPlaceReason;
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

QStringList itemsOnDiscs(const JobContents& contents) {
    return sourcesOf(contents, ItemRefusal::OnDisc);
}

QStringList itemsWithoutPlace(const JobContents& contents) {
    return sourcesOf(contents, ItemRefusal::NoPlace);
}

std::optional<QString> refusedItemsMessage(const JobContents& contents) {
    QStringList paragraphs;
    // The on-disc paragraph comes before the no-place one, with a blank line between them; a job
    // with neither gives nothing, not an empty message.
    if (const QStringList items = itemsOnDiscs(contents); !items.isEmpty())
        paragraphs << onDiscsParagraph(items);
    if (const QStringList items = itemsWithoutPlace(contents); !items.isEmpty())
        paragraphs << withoutPlaceParagraph(items);
    if (paragraphs.isEmpty())
        return std::nullopt;
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace job

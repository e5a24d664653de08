/*
 * Builds one of two drop-down buttons over a shared RecordCommands object, with the caption, the
 * items and the handlers chosen by the List value. Each item's enabled state is refreshed from
 * RecordCommands just before the list opens, and again when RecordCommands emits mainCmdsSet. A
 * chosen item goes back to RecordCommands by its identifier. The grid view is held through a
 * guarded pointer, so the handlers focus or repaint it only while it still exists.
 */
#include "core/ui/RecordButton.h"

#include "core/records/RecordCommands.h"

#include <QPointer>

namespace core {

RecordButton::RecordButton(RecordCommands& commands, List list, QWidget* gridView, QWidget* parent)
    : DropDownButton(list == List::RecentBackups ? QStringLiteral("&Recent Backup Record")
                                                 : QStringLiteral("&Disc Record"),
                     parent) {
    // QPointer becomes null if the grid view is destroyed, which is why the lambdas below test it
    // before use.
    QPointer<QWidget> view(gridView);
    if (list == List::RecentBackups) {
        addItem(RecordCommands::kRecentOpenJob, QStringLiteral("&Open Backup Job"));
        addItem(RecordCommands::kRecentDelete, QStringLiteral("&Delete"));
        addItem(RecordCommands::kRecentClearAll, QStringLiteral("&Clear All"));
        addItem(RecordCommands::kRecentPrint, QStringLiteral("&Print Record"));
        addItem(RecordCommands::kRecentExport, QStringLiteral("&Export to Text File"));
        connect(this, &DropDownButton::opening, this, [this, &commands] {
            // Walks the identifier range from kRecentOpenJob to kRecentExport inclusive; the items
            // added above are all reached only if their identifiers lie within that range.
            for (int id = RecordCommands::kRecentOpenJob; id <= RecordCommands::kRecentExport; ++id)
                setItemEnabled(id, commands.recentItemEnabled(id));
        });
        // commands is captured by reference, so the RecordCommands object must outlive this
        // button.
        connect(this, &DropDownButton::itemChosen, this, [&commands, view](int id) {
            if (id == RecordCommands::kRecentDelete && view)
                view->setFocus();
            commands.recentItemChosen(id);
        });
        // Only Delete and Clear All follow the first flag of mainCmdsSet; the other recent items
        // keep the state the last opening gave them.
        connect(&commands, &RecordCommands::mainCmdsSet, this, [this](bool records, bool) {
            setItemEnabled(RecordCommands::kRecentDelete, records);
            setItemEnabled(RecordCommands::kRecentClearAll, records);
        });
    } else {
        addItem(RecordCommands::kDiscPrint, QStringLiteral("&Print Record"));
        addItem(RecordCommands::kDiscExport, QStringLiteral("&Export to Text File"));
        addItem(RecordCommands::kDiscDelete, QStringLiteral("&Delete"));
        addItem(RecordCommands::kDiscClearAll, QStringLiteral("&Clear All"));
        connect(this, &DropDownButton::opening, this, [this, &commands] {
            for (int id = RecordCommands::kDiscPrint; id <= RecordCommands::kDiscClearAll; ++id)
                setItemEnabled(id, commands.discItemEnabled(id));
        });
        connect(this, &DropDownButton::itemChosen, this, [&commands, view](int id) {
            if (id == RecordCommands::kDiscDelete && view)
                view->setFocus();
            commands.discItemChosen(id);
            // The repaint comes after discItemChosen, so the view shows the list as the command
            // left it.
            if (id == RecordCommands::kDiscClearAll && view)
                view->update();
        });
        // Here the second flag of mainCmdsSet enables or disables every disc item in the range at
        // once.
        connect(&commands, &RecordCommands::mainCmdsSet, this, [this](bool, bool records) {
            for (int id = RecordCommands::kDiscPrint; id <= RecordCommands::kDiscClearAll; ++id)
                setItemEnabled(id, records);
        });
    }
}

} // namespace core

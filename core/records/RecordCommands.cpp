/*
 * Connects the start page's record-button items to the recent-backups list, the disc-records list,
 * the print and export service, the message prompt and the job opener. The enabled checks read
 * each list's hasRecords and currentRow at the moment a list drops down. The chosen handlers act
 * on those same lists, and a clear-all asks for confirmation first. After a clear-all,
 * setMainCommands sends out again whether each list holds records, so the buttons follow. A double
 * click on a recent backup opens its job file only after the path is checked.
 */
#include "core/records/RecordCommands.h"

#include "core/grids/GridPrintExport.h"
#include "core/records/DiscRecords.h"
#include "core/records/RecentBackups.h"
#include "core/system/JobFileOpener.h"
#include "core/system/MessagePrompt.h"

#include <QFileInfo>

namespace core {

RecordCommands::RecordCommands(RecentBackups& recent, DiscRecords& discs,
                               GridPrintExport& printExport, MessagePrompt& prompt,
                               JobFileOpener& jobs, QObject* parent)
    : QObject(parent), recent_(recent), discs_(discs), printExport_(printExport), prompt_(prompt),
      jobs_(jobs) {}

void RecordCommands::setMainCommands() {
    // Both lists' states go out in one signal, so calling this after any change to either list
    // keeps both buttons in step.
    emit mainCmdsSet(recent_.hasRecords(), discs_.hasRecords());
}

bool RecordCommands::recentItemEnabled(int item) const {
    switch (item) {
    case kRecentOpenJob:
        // Opening a job file needs no record, so this item stays enabled even when the list is
        // empty.
        return true;
    case kRecentDelete:
        // Records start at row 1, so a current row of 0 or below leaves Delete disabled even when
        // the list holds records.
        return recent_.hasRecords() && recent_.currentRow() > 0;
    default:
        // Clear All, Print and Export only need the list to hold at least one record.
        return recent_.hasRecords();
    }
}

bool RecordCommands::discItemEnabled(int item) const {
    if (item == kDiscDelete)
        return discs_.hasRecords() && discs_.currentRow() > 0;
    return discs_.hasRecords();
}

// True only for a Yes answer; any other answer from the prompt keeps the records.
bool RecordCommands::confirmClearAll(const QString& question) {
    MessageRequest request;
    request.text = question;
    request.title = kTitleConfirm;
    request.buttons = MessageButtons::YesNo;
    request.icon = MessageIcon::Question;
    return prompt_.ask(request) == MessageAnswer::Yes;
}

void RecordCommands::recentItemChosen(int item) {
    switch (item) {
    case kRecentOpenJob:
        // The path here is empty, while recentRowOpened passes the job file stored in a record.
        jobs_.openJobFile(QString());
        break;
    case kRecentDelete:
        recent_.deleteCurrent();
        break;
    case kRecentClearAll:
        // The clear and the save happen only after a Yes, but setMainCommands runs either way.
        if (confirmClearAll(QStringLiteral("Are you sure you want to clear all backup record?"))) {
            recent_.clearAll();
            recent_.saveRecentBackup();
        }
        setMainCommands();
        break;
    case kRecentPrint: {
        QString title = QStringLiteral("Recent Backup Record");
        printExport_.printGrid(recent_, title, PrintOrientation::Portrait);
        break;
    }
    case kRecentExport:
        printExport_.exportGridToText(recent_, 0);
        break;
    default:
        break;
    }
}

void RecordCommands::discItemChosen(int item) {
    switch (item) {
    case kDiscPrint: {
        QString title = QStringLiteral("Disc Record");
        printExport_.printGrid(discs_, title, PrintOrientation::Portrait);
        break;
    }
    case kDiscExport:
        printExport_.exportGridToText(discs_, 0);
        break;
    case kDiscDelete:
        discs_.deleteCurrent();
        break;
    case kDiscClearAll:
        if (confirmClearAll(QStringLiteral("Are you sure you want to clear all disc record?"))) {
            discs_.clearAll();
            discs_.loadDiscRecordBackground();
        }
        discs_.saveDiscRecord();
        setMainCommands();
        break;
    default:
        break;
    }
}

void RecordCommands::recentRowOpened(int row) {
    // Row 0 and negative rows are not records and are ignored.
    if (row <= 0)
        return;
    const QString path = recent_.jobFile(row);
    // An empty path, or one that is not an existing regular file, returns silently with no
    // message.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Job commands are disabled before the open starts.
    jobs_.disableJobCommands();
    jobs_.openJobFile(path);
}

} // namespace core

#include "core/shell/UnavailableActions.h"

#include "core/ActionGrids.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/VerifyReports.h"
#include "core/shell/MainView.h"
#include "core/shell/NotAvailable.h"

namespace core {

QString UnavailableActions::ActionName(ActionPage page) {
    switch (page) {
    case ActionPage::Backup:
        return QStringLiteral("Burning a backup to disc");
    case ActionPage::Restore:
        return QStringLiteral("Restoring from disc");
    case ActionPage::Erase:
        return QStringLiteral("Erasing rewritable discs");
    }
    return QString();
}

void UnavailableActions::StartBackup() {
    TellNotAvailable(prompt_, state_.AppTitle, ActionName(ActionPage::Backup));
}

void UnavailableActions::StartErase() {
    TellNotAvailable(prompt_, state_.AppTitle, ActionName(ActionPage::Erase));
}

void UnavailableActions::ShowActionSummary(ActionPage page) {
    if (view_.currentPage() != PageOf(page))
        return;
    state_.EventPage = page;
    state_.RestoreErrorsShown = false;
    grids_.emptyPage(page);
    if (page == ActionPage::Backup) {
        verifyReports_.resetCaption();
        view_.FitBackupOutputPanel();
    } else if (page == ActionPage::Restore) {
        view_.FitRestoreOutputPanel();
    }
    // "?" marks an information line.
    eventLog_.doEventMessage(u'?' + NotAvailableText(ActionName(page)));
}

} // namespace core

#pragma once
// The notice shown before a backup writes its first disc: whether it is still wanted,
// and what closing it does. The switch is the key Notice of section Backup; "1" (any
// first digit but 0) means the user asked not to see it again.

#include <QString>

namespace core {

class ProgramContext;

// How the notice was closed.
enum class NoticeClose { Ok, StopAction, CloseBox };

// True when the notice is shown: the key reads 0 (missing, empty, "0" or a text that
// does not begin with a digit).
bool noticeWanted(const QString& settingsFile);

// Closing the notice: "Stop Action" asks the running action to stop (its current run); whichever
// way it closes, a ticked "Don't show this message again." switches the notice off for good. An
// unticked box writes nothing, so it never switches the notice on again.
void closeImportantNotice(const ProgramContext& context, NoticeClose how, bool showNoMore);

} // namespace core

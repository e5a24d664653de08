/*
 * These adapters let the planner, which speaks std::string and its own message enums, use the
 * program's core services: the event log, the message prompt, the action run's stop flag and the
 * archive-state store. Each adapter holds a reference to its core object, so that object must
 * outlive it. Strings are converted at each call.
 */
#include "job/CorePlanHost.h"

#include "core/files/ArchiveState.h"
#include "core/grids/EventLog.h"
#include "core/program/ActionRun.h"
#include "core/system/MessagePrompt.h"

#include <QFile>

namespace job {

namespace {

// An icon value outside the four cases becomes no icon.
core::MessageIcon toCore(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return core::MessageIcon::Information;
    case MessageIcon::Exclamation:
        return core::MessageIcon::Exclamation;
    case MessageIcon::Critical:
        return core::MessageIcon::Critical;
    case MessageIcon::Question:
        return core::MessageIcon::Question;
    }
    return core::MessageIcon::None;
}

// A buttons value outside the three cases falls back to a single OK button.
core::MessageButtons toCore(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return core::MessageButtons::Ok;
    case MessageButtons::OkCancel:
        return core::MessageButtons::OkCancel;
    case MessageButtons::YesNo:
        return core::MessageButtons::YesNo;
    }
    return core::MessageButtons::Ok;
}

// Any core answer other than Ok, Yes or No reads as Cancel.
MessageAnswer fromCore(core::MessageAnswer answer) {
    switch (answer) {
    case core::MessageAnswer::Ok:
        return MessageAnswer::Ok;
    case core::MessageAnswer::Yes:
        return MessageAnswer::Yes;
    case core::MessageAnswer::No:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Cancel;
    }
}

} // namespace

void CorePlanEventLog::addError(const std::string& text) {
    // Each planner error becomes an error line of the event log.
    log_.logEvent(core::EventLine::error(QString::fromStdString(text)), false);
}

MessageAnswer CorePlanMessages::showMessage(const std::string& text, const std::string& title,
                                            MessageIcon icon, MessageButtons buttons) {
    core::MessageRequest request;
    request.text = QString::fromStdString(text);
    request.title = QString::fromStdString(title);
    request.icon = toCore(icon);
    request.buttons = toCore(buttons);
    return fromCore(prompt_.ask(request));
}

bool ActionRunFlags::stopRequested() const {
    return run_.stopRequested();
}

bool StoreArchiveAttributes::hasArchiveAttribute(const std::string& path,
                                                 const base::FileStamp& stamp) {
    // The path's bytes are passed as they are, with no change of encoding.
    return store_.hasArchiveAttribute(QByteArray::fromStdString(path), stamp);
}

} // namespace job

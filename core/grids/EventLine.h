#pragma once
// One line of an action page's event log: its text and its severity, which selects how the
// line looks. Where a line is kept as text, its severity is the character in front of it.

#include <QString>

#include <cstdint>
#include <utility>

namespace core {

// Error: red text ("*"); Option: an option of the action summary ("%"); Information: the
// orange background unless the row has another ("?"); Ready: blue text ("$"); Plain: none.
enum class EventSeverity : std::uint8_t { Plain, Error, Option, Information, Ready };

// The character that stands for `severity` in front of a line kept as text; none for Plain.
inline QString leadingCharacter(EventSeverity severity) {
    switch (severity) {
    case EventSeverity::Plain:
        break;
    case EventSeverity::Error:
        return QStringLiteral("*");
    case EventSeverity::Option:
        return QStringLiteral("%");
    case EventSeverity::Information:
        return QStringLiteral("?");
    case EventSeverity::Ready:
        return QStringLiteral("$");
    }
    return {};
}

struct EventLine {
    EventLine() = default;
    // A plain line: a text stands for one wherever a line is asked for.
    EventLine(QString text) : text(std::move(text)) {}
    EventLine(EventSeverity severity, QString text) : text(std::move(text)), severity(severity) {}

    static EventLine error(QString text) { return {EventSeverity::Error, std::move(text)}; }
    static EventLine option(QString text) { return {EventSeverity::Option, std::move(text)}; }
    static EventLine information(QString text) {
        return {EventSeverity::Information, std::move(text)};
    }
    static EventLine ready(QString text) { return {EventSeverity::Ready, std::move(text)}; }

    // Nothing to show: a plain line that is blank after trimming. A line of another severity
    // is never blank, even with an empty text: its character stands for it.
    bool blank() const { return severity == EventSeverity::Plain && text.trimmed().isEmpty(); }
    // The line kept as text: its severity's character, then its text.
    QString withLeadingCharacter() const { return leadingCharacter(severity) + text; }

    QString text;
    EventSeverity severity = EventSeverity::Plain;
};

} // namespace core

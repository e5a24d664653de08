#pragma once
// The find dialog ("Find") without its widgets: its starting text, when "&Find" can be
// pressed, and what pressing it does. The dialog stays open after a search that found
// nothing, with its text selected.

#include <QString>

namespace core {
class MessagePrompt;
}

namespace restore {

class RestorePageModel;

inline const QString kFindDialogTitle = QStringLiteral("Find");
inline const QString kFindDescription =
    QStringLiteral("Enter partial or full name to find matching item in the backup index: ");
inline const QString kFindNameLabel = QStringLiteral("Find Name:");
inline const QString kFindCaseCaption = QStringLiteral("Case &sensitive");

class FindNameForm {
public:
    FindNameForm(RestorePageModel& page, core::MessagePrompt& prompt)
        : page_(page), prompt_(prompt) {}

    // The text the dialog opens with: the last successful search.
    QString startText() const;

    // "&Find" is enabled exactly when the text holds more than blanks.
    static bool canFind(const QString& text) { return !text.trimmed().isEmpty(); }

    // Searches the trimmed text from the first row. True when a row matched (the tree
    // shows it and the dialog closes); otherwise the message "No matching item found in
    // backup index." and false.
    bool find(const QString& text, bool caseSensitive);

private:
    RestorePageModel& page_;
    core::MessagePrompt& prompt_;
};

// Shows the find dialog modally over the form; the windows do it with a dialog, tests
// with a script.
class FindNamePrompt {
public:
    virtual ~FindNamePrompt() = default;
    virtual void runFindDialog(FindNameForm& form) = 0;
};

} // namespace restore

/*
 * Abstract message box for the planner: an implementation shows the text and title with one of
 * four icons and one of three button sets, and returns the answer chosen.
 */
#pragma once
// Message boxes shown by the planner.

#include <string>

namespace job {

enum class MessageIcon { Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessagePrompt {
public:
    virtual ~MessagePrompt() = default;
    virtual MessageAnswer showMessage(const std::string& text, const std::string& title,
                                      MessageIcon icon, MessageButtons buttons) = 0;
};

} // namespace job

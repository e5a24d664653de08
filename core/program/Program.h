#pragma once
// Which of the two programs is running. Both share the core; a few procedures
// behave differently in the restore kit.

#include <QString>

namespace core {

enum class Program { Main, RestoreKit };

// The program's own name: the name of its data and work folders and of its settings file.
QString programName(Program program);

// The title shown in captions and messages.
QString programTitle(Program program);

// The version and build number, as the about box shows them.
QString programVersionLine();

// The one-line slogan under the product's name (start page, about box).
QString productSlogan();

} // namespace core

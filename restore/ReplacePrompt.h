#pragma once
// The question the restore asks, in the replace mode "Ask before replacing existing file",
// about a file whose target already exists: the existing file beside the one from the
// backup disc, and four answers.

#include "core/discs/SourcePlace.h"

#include <QString>

#include <cstdint>

namespace restore {

// The answer codes of the prompt.
enum class ReplaceAnswer {
    Skip = 0,       // "&No", also when the prompt is closed without a button
    Replace = 1,    // "&Yes"
    Stop = 2,       // "Stop Action": skip this file and stop the action
    ReplaceAll = 3, // "&Replace All": this file and every later existing file of the disc
};

// What one side of the prompt shows.
struct ReplaceSide {
    core::SourcePlace iconFile; // the file whose icon is shown
    std::int64_t size = 0;      // shown as a size text
    std::uint64_t modified = 0; // yyyymmddhhmmss, shown as a date
};

struct ReplaceQuestion {
    QString targetPath; // the existing file
    ReplaceSide existing;
    ReplaceSide backup; // a split file shows the target's icon on this side too
    // The existing file's path below the restore target ("include/sys/aio.h"), which the
    // caption names: a backup may hold many files of one name.
    QString pathBelowTarget;
};

class ReplacePrompt {
public:
    virtual ~ReplacePrompt() = default;
    virtual ReplaceAnswer ask(const ReplaceQuestion& question) = 0;
};

// "The file '<path below the target>' is existing."
QString replaceCaption(const QString& pathBelowTarget);

// "Modified date:  " and the general date text of the stamp, read from its digits.
QString modifiedDateLine(std::uint64_t stamp);

} // namespace restore

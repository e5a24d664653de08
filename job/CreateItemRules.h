#pragma once
// The rules of the create-item dialog: an item that need not exist yet, given by its kind,
// its name on disc and its full source path. Source paths are this machine's: absolute,
// "/"-separated.

#include "job/ContentsRow.h"

#include <QString>

#include <optional>

namespace job {

class JobContents;

// Characters the two boxes refuse (typed or pasted).
inline const QString kCreateNameRefused = QStringLiteral("/\\:*?\"<>|");
inline const QString kCreatePathRefused = QStringLiteral("*?\"<>|");

// The path without its trailing "/" while it is at least 2 characters long: "/data///"
// gives "/data", "/" stays "/".
QString trimSourcePath(const QString& path);

// OK is enabled: a name that is not blank and a trimmed path longer than one character.
bool canCreateItem(const QString& name, const QString& path);

struct CreateItemError {
    enum class Box { Name, Path };
    QString text;
    QString title;
    Box focus = Box::Name;
};

// Why OK cannot add the item, or nothing when it can: the name is already an item's
// Name on Disc (ignoring case, every row), or the path is not of the form the kind needs.
std::optional<CreateItemError> checkCreateItem(ItemKind kind, const QString& name,
                                               const QString& path, const JobContents& contents);

} // namespace job

#pragma once
// A path on the disc in a drive, written with its drive letter: "X:", "X:\" or
// "X:\folder\file". Native paths always begin with "/", so the two never collide.

#include <QChar>
#include <QString>

#include <optional>

namespace core {

struct DriveLetterPath {
    QChar letter;       // upper case
    QString pathOnDisc; // from the first "\" on; "\" for the drive itself

    // The drive-letter form of `path`, or nothing when it is not one.
    static std::optional<DriveLetterPath> parse(const QString& path);
};

} // namespace core

#pragma once
// A place on the disc in a drive: the drive's letter and the path on its disc. As text it is
// written "X:", "X:\" or "X:\folder\file" ("X:/folder/file" names the same place), which is
// read once where such text enters (a job file, a typed or dropped path) and written only where
// a user reads it or a file stores it. Native paths always begin with "/", so the two never
// collide.

#include <QChar>
#include <QString>

#include <optional>

namespace core {

// "A" to "Z", in either case: the letters a drive may have. Only the ASCII letters: a letter
// that merely becomes one of them in upper case ("ı", "ſ") names no drive.
inline bool isDriveLetter(QChar letter) {
    const char16_t c = letter.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The upper-case form of a drive letter (isDriveLetter holds).
inline QChar upperDriveLetter(QChar letter) {
    const char16_t c = letter.unicode();
    return c >= u'a' ? QChar(static_cast<char16_t>(c - u'a' + u'A')) : letter;
}

struct DiscPlace {
    QChar letter;       // upper case
    QString pathOnDisc; // from the first "\" on, "\"-separated; "\" for the drive itself

    // The place `text` names, or nothing when it names none.
    static std::optional<DiscPlace> parse(const QString& text);

    // The root of the disc in drive `letter`.
    static DiscPlace rootOf(QChar letter) { return {letter, QStringLiteral("\\")}; }

    // The place as text: "X:" and the path on the disc ("X:\" for the root).
    QString text() const { return letter + u':' + pathOnDisc; }

    friend bool operator==(const DiscPlace&, const DiscPlace&) = default;
};

} // namespace core

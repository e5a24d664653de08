#pragma once
// The settings file in the INI format, with the read rules of the Windows
// private-profile functions: section and key names compare without case, the first
// section and key of a name count, blanks around keys and values are dropped and
// one pair of quotes around a value is removed. Writing changes only the line of
// the key (or adds it at the end of its section, or adds the section at the end of
// the file); every other byte stays as it was. Saving replaces the file atomically.

#include "core/settings/SettingKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace core {

class IniFile {
public:
    // The longest value a read gives back, in characters.
    static constexpr qsizetype kMaxValueLength = 511;
    // A settings file holds some hundred keys of at most 511 characters: one larger than
    // this is not read.
    static constexpr qint64 kMaxFileBytes = qint64(4) << 20;

    // Reads the file at `path`. A missing file reads as an empty one; a file that
    // exists but cannot be read (not a regular file, too large, no access) reads as an
    // empty one too, but marks the object as failed so that it is never saved over the file.
    static IniFile load(const QString& path);

    bool readFailed() const { return !readError_.isEmpty(); }
    // Why the file could not be read ("the file is not a regular file"); "" when it was.
    const QString& readError() const { return readError_; }

    // The stored text of the key; nothing when the section or key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // The read rules of the program's settings:
    // - text: the stored text cut to 511 characters, or `defaultText` when it is empty;
    // - number: the leading decimal number of the first numLen characters of that text
    //   (0 when they do not begin with one);
    // - yes/no: yes only when the number of the first character is 1.
    // A file that could not be read gives the defaults.
    QString readText(const QString& section, const QString& key, const QString& defaultText) const;
    int readNumber(const QString& section, const QString& key, const QString& defaultText,
                   int numLen) const;
    bool readYesNo(const QString& section, const QString& key, const QString& defaultText) const;

    // The same reads of a known key, with its default and its number of characters.
    QString readText(const SettingKey& key) const;
    int readNumber(const SettingKey& key) const;
    bool readYesNo(const SettingKey& key) const;

    // Sets the key's value, creating the section and the key when missing; a value with
    // blanks or quotes around it is stored in quotes, so that it reads back as it was
    // given. Refused (false, nothing changed) for a value holding CR, LF or NUL, which
    // would add lines to the file, and for names the format cannot hold.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool setValue(const SettingKey& key, const QString& value);

    // Writes the whole file atomically: the old content stays intact until the new one
    // is complete on disk. False when it could not be written, with the reason in `error`
    // when given ("the file cannot be written: No space left on device").
    bool save(const QString& path, QString* error = nullptr) const;

private:
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;

    QList<QByteArray> lines_; // without line ends
    bool crlf_ = false;
    bool bom_ = false;
    QString readError_;
};

// The leading decimal number (optional sign, digits) of the first numLen characters of text.
int leadingNumber(const QString& text, int numLen);

} // namespace core

#pragma once
// Key-by-key access to a settings file: every call reads (and a write rewrites) the
// file. For many keys at once use IniFile. None of them reports a failure.

#include <QString>

namespace core {

// The key's text, or defaultText when it is empty or missing; at most 511 characters.
// A file that cannot be read gives defaultText too.
QString readIniValue(const QString& section, const QString& key, const QString& defaultText,
                     const QString& file);

// The numeric read: the leading number of the first numLen characters of that text.
int readIniNumber(const QString& section, const QString& key, const QString& defaultText,
                  const QString& file, int numLen);

// Yes/no keys: yes only when the number of the first character is 1 ("10" is yes, "-1" no).
bool readIniYesNo(const QString& section, const QString& key, const QString& defaultText,
                  const QString& file);

// Writes the key, creating section and key as needed; the file is replaced atomically.
// A value holding CR, LF or NUL is not written. False when nothing was written;
// callers may ignore it.
bool writeIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file);

} // namespace core

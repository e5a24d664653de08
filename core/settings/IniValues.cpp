/*
 * Wraps IniFile for single reads and writes: each call loads the file afresh and reads or sets one
 * key. A write saves the whole file back only when the load succeeded and the key was accepted.
 */
#include "IniValues.h"

#include "core/settings/IniFile.h"

namespace core {

QString readIniValue(const QString& section, const QString& key, const QString& defaultText,
                     const QString& file) {
    return IniFile::load(file).readText(section, key, defaultText);
}

int readIniNumber(const QString& section, const QString& key, const QString& defaultText,
                  const QString& file, int numLen) {
    return IniFile::load(file).readNumber(section, key, defaultText, numLen);
}

bool readIniYesNo(const QString& section, const QString& key, const QString& defaultText,
                  const QString& file) {
    return IniFile::load(file).readYesNo(section, key, defaultText);
}

bool writeIniValue(const QString& section, const QString& key, const QString& value,
                   const QString& file) {
    // The file is reloaded on every call, so a write keeps other keys changed on disk since the
    // last call.
    IniFile ini = IniFile::load(file);
    // An unreadable file is left alone rather than replaced by one holding a single key.
    if (ini.readFailed() || !ini.setValue(section, key, value))
        return false;
    // Passes on save's result; the reason for a failure is not returned.
    return ini.save(file);
}

} // namespace core

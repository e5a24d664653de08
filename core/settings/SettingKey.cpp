/*
 * Gives a key's default as text, with the home folder looked up at call time for keys flagged for
 * it.
 */
#include "SettingKey.h"

#include <QDir>

namespace core {

QString SettingKey::defaultValue() const {
    return homeFolderDefault ? QDir::homePath() : defaultText.toString();
}

} // namespace core

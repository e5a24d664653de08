#pragma once
// Sets the display locale for the life of a test and puts the previous one back. English
// (United States) unless given, so that sizes and dates read "1,235 KB" and "4.4 GB" whatever
// the machine's settings.

#include "core/texts/DisplayLocale.h"

#include <QLocale>

namespace core {

class ScopedDisplayLocale {
public:
    explicit ScopedDisplayLocale(const QLocale& locale = testLocale())
        : previous_(displayLocale()) {
        setDisplayLocale(locale);
    }
    ~ScopedDisplayLocale() { setDisplayLocale(previous_); }
    ScopedDisplayLocale(const ScopedDisplayLocale&) = delete;
    ScopedDisplayLocale& operator=(const ScopedDisplayLocale&) = delete;

    // English (United States).
    static QLocale testLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

private:
    QLocale previous_;
};

} // namespace core

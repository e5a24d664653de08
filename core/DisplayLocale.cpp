/*
 * Keeps one program-wide QLocale, made from the system locale on first use and replaced by
 * setDisplayLocale.
 */
#include "DisplayLocale.h"

namespace core {

namespace {

QLocale& installed() {
    static QLocale locale = QLocale::system();
    return locale;
}

} // namespace

const QLocale& displayLocale() {
    return installed();
}

void setDisplayLocale(const QLocale& locale) {
    installed() = locale;
}

} // namespace core

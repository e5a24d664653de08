/*
 * One function-local locale, seeded from the system locale on first use, is read by displayLocale
 * and overwritten by setDisplayLocale.
 */
#include "core/texts/DisplayLocale.h"

namespace core {

namespace {

QLocale& installedLocale() {
    static QLocale locale = QLocale::system();
    return locale;
}

} // namespace

const QLocale& displayLocale() {
    return installedLocale();
}

void setDisplayLocale(const QLocale& locale) {
    installedLocale() = locale;
}

} // namespace core

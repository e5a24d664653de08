/*
 * Swaps in the given helper hosts and display locale and restores both on destruction; the
 * previous ones are captured in the member initializers, before anything is installed.
 */
#include "ScopedHelperHosts.h"

#include "core/DisplayLocale.h"

namespace core {

ScopedHelperHosts::ScopedHelperHosts(HelperHosts hosts, QLocale locale)
    : previous_(helperHosts()), previousLocale_(displayLocale()) {
    installHelperHosts(std::move(hosts));
    setDisplayLocale(locale);
}

ScopedHelperHosts::~ScopedHelperHosts() {
    installHelperHosts(previous_);
    setDisplayLocale(previousLocale_);
}

HelperHosts ScopedHelperHosts::testHosts() {
    return {};
}

QLocale ScopedHelperHosts::testLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace core

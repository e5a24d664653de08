#include "ScopedHelperHosts.h"

namespace core {

ScopedHelperHosts::ScopedHelperHosts(HelperHosts hosts) : previous_(helperHosts()) {
    installHelperHosts(std::move(hosts));
}

ScopedHelperHosts::~ScopedHelperHosts() {
    installHelperHosts(previous_);
}

HelperHosts ScopedHelperHosts::testHosts() {
    HelperHosts hosts;
    hosts.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return hosts;
}

} // namespace core

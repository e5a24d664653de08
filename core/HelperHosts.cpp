/*
 * Keeps one program-wide HelperHosts, filled in on first use and on every install, so that discs
 * is never null.
 */
#include "HelperHosts.h"

namespace core {

namespace {

HelperHosts withDefaults(HelperHosts hosts) {
    if (!hosts.discs)
        hosts.discs = std::make_shared<NoDiscAccess>();
    return hosts;
}

HelperHosts& installed() {
    static HelperHosts hosts = withDefaults({});
    return hosts;
}

} // namespace

const HelperHosts& helperHosts() {
    return installed();
}

void installHelperHosts(HelperHosts hosts) {
    installed() = withDefaults(std::move(hosts));
}

} // namespace core

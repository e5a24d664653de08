#pragma once
// What the shared helper procedures consult besides their arguments: the disc in a
// drive (paths "X:\...") and the locale that sizes and dates are written in. Installed once at
// start; tests install fakes and a fixed locale.

#include "core/DiscAccess.h"

#include <memory>

namespace core {

struct HelperHosts {
    std::shared_ptr<DiscAccess> discs;
};

// The installed hosts; the disc host answers "nothing there" until another is installed.
const HelperHosts& helperHosts();

// Replaces the hosts; an empty member becomes its "nothing there" host.
void installHelperHosts(HelperHosts hosts);

} // namespace core

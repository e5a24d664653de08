#pragma once
// Installs helper hosts for the life of a test and puts the previous ones back.
// The locale defaults to English (United States), so sizes and dates read
// "1,235 KB" and "4.4 GB" whatever the machine's settings.

#include "core/HelperHosts.h"

namespace core {

class ScopedHelperHosts {
public:
    explicit ScopedHelperHosts(HelperHosts hosts = testHosts());
    ~ScopedHelperHosts();
    ScopedHelperHosts(const ScopedHelperHosts&) = delete;
    ScopedHelperHosts& operator=(const ScopedHelperHosts&) = delete;

    // No disc anywhere, no selected disc, the United States English locale.
    static HelperHosts testHosts();

private:
    HelperHosts previous_;
};

} // namespace core

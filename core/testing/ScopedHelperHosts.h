#pragma once
// Installs helper hosts and a display locale for the life of a test and puts the previous
// ones back. The locale defaults to English (United States), so sizes and dates read
// "1,235 KB" and "4.4 GB" whatever the machine's settings.

#include "core/HelperHosts.h"

#include <QLocale>

namespace core {

class ScopedHelperHosts {
public:
    explicit ScopedHelperHosts(HelperHosts hosts = testHosts(), QLocale locale = testLocale());
    ~ScopedHelperHosts();
    ScopedHelperHosts(const ScopedHelperHosts&) = delete;
    ScopedHelperHosts& operator=(const ScopedHelperHosts&) = delete;

    // No disc anywhere.
    static HelperHosts testHosts();
    // English (United States).
    static QLocale testLocale();

private:
    HelperHosts previous_;
    QLocale previousLocale_;
};

} // namespace core

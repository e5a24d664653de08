#pragma once
// Runs a test in a given time zone (a POSIX TZ rule, so no zone database is needed) and puts the
// process's zone back afterwards.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* rule) {
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~TimeZoneScope() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> previous_;
};

// Central European time: UTC+1 in winter, UTC+2 in summer.
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

} // namespace testing_support

#pragma once
// A clock for tests that only moves when told.

#include "core/system/Clock.h"

#include <chrono>

namespace core {

class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 12, 23), QTime(13, 1, 5)))
        : now_(std::move(start)) {}

    QDateTime now() const override { return now_; }
    void set(const QDateTime& moment) { now_ = moment; }
    void advance(std::chrono::milliseconds by) { now_ = now_.addMSecs(by.count()); }

private:
    QDateTime now_;
};

} // namespace core

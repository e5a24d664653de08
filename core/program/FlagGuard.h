#pragma once
// Sets a flag for the span of a scope and puts back the value it had before, also
// on early returns and exceptions. Nested spans (a device dialog opened while an
// action runs) therefore leave the outer span's flag as the outer span set it.

namespace core {

class FlagGuard {
public:
    explicit FlagGuard(bool& flag, bool value = true) : flag_(flag), previous_(flag) {
        flag_ = value;
    }
    ~FlagGuard() { flag_ = previous_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    const bool previous_;
};

} // namespace core

#pragma once
// The busy mouse pointer shown while a procedure works. The windows show the wait
// cursor; tests may count the spans.

namespace core {

class BusyPointer {
public:
    virtual ~BusyPointer() = default;
    virtual void show() = 0;
    virtual void restore() = 0;
};

// Shows the busy pointer for a scope, and puts the normal one back on every way out.
class BusyPointerScope {
public:
    explicit BusyPointerScope(BusyPointer* pointer) : pointer_(pointer) {
        if (pointer_)
            pointer_->show();
    }
    ~BusyPointerScope() {
        if (pointer_)
            pointer_->restore();
    }
    BusyPointerScope(const BusyPointerScope&) = delete;
    BusyPointerScope& operator=(const BusyPointerScope&) = delete;

private:
    BusyPointer* pointer_;
};

} // namespace core

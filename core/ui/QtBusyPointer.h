#pragma once
// The busy pointer of the windows: the wait cursor over the whole application.

#include "core/system/BusyPointer.h"

namespace core {

class QtBusyPointer final : public BusyPointer {
public:
    void show() override;
    void restore() override;
};

} // namespace core

#pragma once
// The event pump of the running Qt application.

#include "core/system/EventPump.h"

namespace core {

class QtEventPump final : public EventPump {
public:
    void processEvents() override;
    void waitFor(std::chrono::milliseconds slice) override;
};

} // namespace core

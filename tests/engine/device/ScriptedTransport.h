/*
 * Stands in for a drive's transport in tests. Each execute records the CDB and any outbound data,
 * then answers with the next scripted result, or with success once the script is empty. Only for
 * inbound commands that succeed does fillIn write the answer bytes. reopen counts its calls and
 * always succeeds.
 */
#pragma once
// A transport that answers from a script and records what it was sent.

#include "engine/device/Transport.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace devtest {

class ScriptedTransport final : public dw::Transport {
public:
    std::deque<dw::TransportResult> answers; // GOOD once they run out
    std::function<void(std::span<std::uint8_t>)> fillIn;
    std::vector<dw::Cdb> sent;
    std::vector<std::vector<std::uint8_t>> dataOut;
    int reopens = 0;

    dw::TransportResult execute(const dw::Cdb& cdb, dw::DataDirection direction,
                                std::span<std::uint8_t> buffer,
                                std::chrono::milliseconds) override {
        sent.push_back(cdb);
        if (direction == dw::DataDirection::Out)
            dataOut.emplace_back(buffer.begin(), buffer.end());
        dw::TransportResult result = dw::TransportOk{};
        if (!answers.empty()) {
            result = answers.front();
            answers.pop_front();
        }
        // fillIn gets the whole buffer even when the scripted success carries a residual.
        if (direction == dw::DataDirection::In && fillIn &&
            std::holds_alternative<dw::TransportOk>(result))
            fillIn(buffer);
        return result;
    }
    bool reopen() override {
        ++reopens;
        return true;
    }
};

} // namespace devtest

#pragma once
// The process-wide engine object behind the exports.

#include "engine/object/Engine.h"

#include <utility>

namespace dw::api {

Engine& engine();

// The exports that would change what a running burn, image build, erase or verification uses
// (the layout and its plan, the session import, the device table and the selection) go through
// here: while an operation runs they answer `refused` and change nothing. The polled exports,
// the errors and do_AbortBurn stay open; the operations refuse a second one themselves.
template <typename Change>
auto unlessOperationRuns(decltype(std::declval<Change>()()) refused, Change change) {
    if (engine().operationRuns())
        return refused;
    return change();
}

} // namespace dw::api

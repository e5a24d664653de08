#include "engine/api/EngineInstance.h"

namespace dw::api {

// Made by the first export a program calls, which is the call that loads the library, so the
// object exists before any export works on it. It is not a namespace-scope object: its
// constructor lists the recorders, which needs objects of other files that are initialized
// in no fixed order before it. It is destroyed when the library is unloaded (the destructor
// joins the engine threads first).
Engine& engine() {
    static Engine theEngine;
    return theEngine;
}

} // namespace dw::api

#include "engine/api/EngineInstance.h"

namespace dw::api {

namespace {

// Constructed while the library is loaded, before any export can run, and destroyed when it is
// unloaded (the destructor joins the engine threads first).
DIDEridod theEngine;

} // namespace

DIDEridod& engine() {
    return theEngine;
}

} // namespace dw::api

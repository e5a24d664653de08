#include "engine/api/EngineInstance.h"

#ifdef DISCWRIGHT_SOURCE_FAULT_SEAM
#include "engine/image/FaultInjectingSourceFiles.h"
#endif

namespace dw::api {

namespace {

// The process's surroundings. Only the library of a test build also lets its source reads fail
// or change as DISCWRIGHT_TEST_SOURCE_FAULTS lists: a release build compiles no such seam in.
EngineEnvironment processEnvironment() {
    EngineEnvironment environment = EngineEnvironment::ofProcess();
#ifdef DISCWRIGHT_SOURCE_FAULT_SEAM
    environment.sourceFiles =
        FaultInjectingSourceFiles::fromEnvironment(std::move(environment.sourceFiles));
#endif
    return environment;
}

} // namespace

// Made by the first export a program calls, which is the call that loads the library, so the
// object exists before any export works on it. It is not a namespace-scope object: its
// constructor lists the recorders, which needs objects of other files that are initialized
// in no fixed order before it. It is destroyed when the library is unloaded (the destructor
// joins the engine threads first).
Engine& engine() {
    static Engine theEngine(processEnvironment());
    return theEngine;
}

} // namespace dw::api

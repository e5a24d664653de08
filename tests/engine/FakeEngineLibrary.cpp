// A stand-in engine library that has only one procedure, to show how the binding answers for
// the procedures it lacks.

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t do_GetState(void) {
    return 7;
}

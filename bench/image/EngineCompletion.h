#pragma once
// Waits for the engine's completion callback of a build or burn started in this process.

#include <cstdint>

namespace bench {

// The callback to hand to do_BuildISOImage or do_Burn.
void onEngineDone(std::int32_t failed, std::int32_t userValue);

// Waits for the next callback and returns its failure flag.
int waitForEngineDone();

} // namespace bench

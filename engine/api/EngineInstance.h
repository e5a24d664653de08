#pragma once
// The process-wide engine object behind the exports.

#include "engine/object/DIDEridod.h"

namespace dw::api {

DIDEridod& engine();

} // namespace dw::api

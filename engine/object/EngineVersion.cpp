/*
 * Joins the build's version and date macros into one fixed string.
 */
#include "engine/object/EngineVersion.h"

namespace dw {

const char* engineVersionText() {
    return "Discwright " DISCWRIGHT_VERSION " (" DISCWRIGHT_BUILD_DATE ")";
}

} // namespace dw

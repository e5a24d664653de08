/* The interface header must stay usable from C programs. */
#include "engine/include/discwright.h"

int discwrightHeaderIsPlainC(void);

int discwrightHeaderIsPlainC(void) {
    CompletionCallback done = 0;
    const char16_t* wide = u"";
    return done == 0 && wide[0] == 0;
}

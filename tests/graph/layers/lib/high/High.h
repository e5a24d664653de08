#pragma once
// A layer that includes the one below it.
#include "lib/low/Low.h"

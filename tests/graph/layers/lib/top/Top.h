#pragma once
// A folder above the layers, including from them.
#include "lib/high/High.h"

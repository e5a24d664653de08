#pragma once
// The bottom layer.

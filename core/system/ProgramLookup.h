#pragma once
// Finding a program to start: only in the absolute folders of the search path, never
// in the current folder.

#include <QString>

namespace core {

// The absolute path of the executable `name` found first on PATH; "" when none.
QString findProgramOnPath(const QString& name);

} // namespace core

#pragma once
// Points one of a program context's files elsewhere, as a test sets up the program's
// files in a folder of its own; the other paths keep their values.

#include "core/program/ProgramContext.h"

#include <QString>

#include <utility>

namespace core {

inline void setContextPath(ProgramContext& context, QString ProgramPaths::*path, QString value) {
    ProgramPaths paths = context.paths();
    paths.*path = std::move(value);
    context.setPaths(std::move(paths));
}

} // namespace core

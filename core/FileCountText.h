#pragma once
// A count of files as the actions write it: "0 file", "1 file", "2 files".

#include <QString>

#include <cstdint>

namespace core {

inline QString FileCountText(std::int64_t count) {
    return QString::number(count) +
           (count > 1 ? QStringLiteral(" files") : QStringLiteral(" file"));
}

} // namespace core

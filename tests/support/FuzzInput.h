#pragma once
// What the libFuzzer targets of the file readers share: the input written as the file the
// reader opens, and a broken promise turned into a crash that libFuzzer keeps.

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

inline void Require(bool promise) {
    if (!promise)
        std::abort();
}

inline void WriteInput(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Require(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
            static_cast<qint64>(size));
}

} // namespace fuzzsupport

#pragma once
// A file's whole content as bytes: what a test lays down for a reader, and what a writer left.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace coretest {

// Empty when the file cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace coretest

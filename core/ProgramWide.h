#pragma once
// The few fixed values both programs share, each named for what it is.

#include <QString>

#include <cstdint>

namespace core {

// The restore kit installer's file name, in the resource folder and on every backup disc.
inline const QString kRestoreKitInstallerName = QStringLiteral("_Mendloft_Installer.exe");

// The largest file an ISO 9660 disc holds in one piece.
inline constexpr std::int64_t kMaxIsoFileSize = 2147483648LL;

// The characters a job name may not contain.
inline const QString kInvalidNameChars = QStringLiteral("./\\:*?\"<>|");

} // namespace core

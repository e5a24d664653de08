#pragma once
// The user's text for the engine's pending error, which it takes (and so clears).

#include <QString>

namespace drives {

class Engine;

// Asks the engine once for its pending error number. Four numbers have texts of their own
// ("Disc may be damaged/corrupted." when none is pending); any other gives the engine's
// message for that number in lower case with a capital first letter and a full stop
// ("Aborted by user.", "Hardware error 12288."). The file path that the engine's messages
// of errors 2 and 3 carry is not part of the number, so those texts leave it out.
QString driveErrorText(Engine& engine);

// The same text for an error number taken already.
QString driveErrorTextOf(int number);

// The engine's own error of a session import that left out a file or folder whose extent does
// not lie on the disc.
inline constexpr int kImportLeftOutError = 5;

} // namespace drives

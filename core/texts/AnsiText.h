#pragma once
// Text measured and cut in bytes of the system's narrow code page, which is UTF-8
// here. Cuts never leave part of a character.

#include <QString>

#include <optional>

namespace core {

// The length of the text's UTF-8 form in bytes.
int ansiByteLength(const QString& text);

// The bytes of the text's UTF-8 form from byte `start` (1-based) on, `length` of
// them when given. A length of 0 or less gives "". A character cut at either end is
// dropped; a result of fewer than two characters (a cut character counting as one)
// gives "". Cuts filter texts to 260 bytes and volume labels to 16.
QString ansiMidBytes(const QString& text, int start, std::optional<int> length = std::nullopt);

} // namespace core

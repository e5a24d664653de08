/*
 * Measures and slices text by the bytes of its UTF-8 form, addressed by 1-based byte positions,
 * while keeping whole characters. ansiMidBytes cuts a byte window, drops continuation bytes left
 * orphaned at its front, and uses withoutCutTail to drop an incomplete character at its end.
 */
#include "AnsiText.h"

#include "base/Utf.h"

#include <QByteArray>

#include <string_view>

namespace core {

namespace {

bool isContinuation(char c) {
    // A UTF-8 continuation byte has the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of `bytes` (valid UTF-8 cut anywhere) without a character cut at its end.
std::size_t withoutCutTail(std::string_view bytes) {
    // lead steps back over trailing continuation bytes so that bytes[lead - 1] is the last lead
    // byte; if there is none, the slice is kept whole.
    std::size_t lead = bytes.size();
    while (lead > 0 && isContinuation(bytes[lead - 1]))
        --lead;
    if (lead == 0)
        return bytes.size();
    const auto c = static_cast<unsigned char>(bytes[lead - 1]);
    // The lead byte announces its sequence length: 0xxxxxxx 1 byte, 110xxxxx 2, 1110xxxx 3,
    // otherwise 4. For a slice ending in C3 alone, needed is 2 but 1 byte is present, so the
    // length stops before C3.
    const std::size_t needed = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    return bytes.size() - (lead - 1) < needed ? lead - 1 : bytes.size();
}

} // namespace

int ansiByteLength(const QString& text) {
    return static_cast<int>(text.toUtf8().size());
}

QString ansiMidBytes(const QString& text, int start, std::optional<int> length) {
    if (length && *length <= 0)
        return {};
    const QByteArray bytes = text.toUtf8();
    // A start of 1 or less begins at the first byte.
    const qsizetype from = start > 1 ? start - 1 : 0;
    if (from >= bytes.size())
        return {};
    std::string_view slice(bytes.constData() + from, static_cast<std::size_t>(bytes.size() - from));
    if (length && static_cast<std::size_t>(*length) < slice.size())
        slice = slice.substr(0, static_cast<std::size_t>(*length));

    // Bytes that continue a character begun before the cut do not make a character.
    while (!slice.empty() && isContinuation(slice.front()))
        slice.remove_prefix(1);
    const std::size_t whole = withoutCutTail(slice);
    const std::string_view kept = slice.substr(0, whole);
    // A dropped tail character still counts as one: "aé" (61 C3 A9) with length 2 keeps 61, counts
    // 1 + 1 = 2 characters and returns "a".
    const std::size_t characters = base::codePointCount(kept) + (whole < slice.size() ? 1 : 0);
    if (characters < 2)
        return {};
    return QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size()));
}

} // namespace core

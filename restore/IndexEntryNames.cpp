#include "restore/IndexEntryNames.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace restore {

namespace {

// Every character the rule looks at is ASCII, so the text and its UTF-8 bytes pass alike.
// The path's code units (UTF-16 or UTF-8) from `path` to `end`.
template <typename Char>
bool isRestorable(const Char* path, const Char* end) {
    const Char separator('\\');
    if (end != path && end[-1] == separator)
        --end; // a folder's or split file's trailing "\"
    if (end == path)
        return false;
    // One pass: a path may be as long as an index line.
    qsizetype length = 0; // of the component read so far
    qsizetype dots = 0;
    const auto componentFits = [&length, &dots] {
        return length > 0 && !(length <= 2 && dots == length);
    };
    for (; path != end; ++path) {
        const Char c = *path;
        if (c == separator) {
            if (!componentFits())
                return false;
            length = dots = 0;
            continue;
        }
        if (c == Char('/') || c == Char('\0'))
            return false;
        ++length;
        dots += c == Char('.') ? 1 : 0;
    }
    return componentFits();
}

// The same of UTF-8 bytes, sixteen at a time where the processor can: the load checks the
// names of a million lines.
bool isRestorableBytes(const char* path, const char* end) {
    if (end != path && end[-1] == '\\')
        --end; // a folder's or split file's trailing "\"
    if (end == path)
        return false;
    const char* component = path;
    const auto fitsUpTo = [&component](const char* separator) {
        const auto length = separator - component;
        return length > 0 &&
               !(length <= 2 && std::all_of(component, separator, [](char c) { return c == '.'; }));
    };
    const char* at = path;
#if defined(__SSE2__)
    for (; end - at >= 16; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i bad = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('/')),
                                         _mm_cmpeq_epi8(block, _mm_setzero_si128()));
        if (_mm_movemask_epi8(bad) != 0)
            return false;
        for (auto separators = static_cast<unsigned>(
                 _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))));
             separators != 0; separators &= separators - 1) {
            const char* const separator = at + std::countr_zero(separators);
            if (!fitsUpTo(separator))
                return false;
            component = separator + 1;
        }
    }
#endif
    for (; at != end; ++at) {
        if (*at == '/' || *at == '\0')
            return false;
        if (*at == '\\') {
            if (!fitsUpTo(at))
                return false;
            component = at + 1;
        }
    }
    return fitsUpTo(end);
}

} // namespace

bool isRestorableIndexPath(QStringView path) {
    return isRestorable(path.utf16(), path.utf16() + path.size());
}

bool isRestorableIndexPath(QByteArrayView path) {
    return isRestorableBytes(path.data(), path.data() + path.size());
}

} // namespace restore

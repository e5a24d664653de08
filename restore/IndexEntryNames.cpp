#include "restore/IndexEntryNames.h"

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

} // namespace

bool isRestorableIndexPath(QStringView path) {
    return isRestorable(path.utf16(), path.utf16() + path.size());
}

bool isRestorableIndexPath(QByteArrayView path) {
    return isRestorable(path.data(), path.data() + path.size());
}

} // namespace restore

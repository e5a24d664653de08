#include "restore/IndexEntryNames.h"

namespace restore {

namespace {

// Every character the rule looks at is ASCII, so the text and its UTF-8 bytes pass alike.
template <typename View, typename Char>
bool isRestorable(View path, Char) {
    const Char separator('\\');
    if (path.endsWith(separator))
        path.chop(1);
    if (path.isEmpty())
        return false;
    for (qsizetype start = 0; start <= path.size();) {
        qsizetype end = path.indexOf(separator, start);
        if (end < 0)
            end = path.size();
        const View component = path.sliced(start, end - start);
        if (component.isEmpty() ||
            (component.size() <= 2 && component.count(Char('.')) == component.size()))
            return false;
        if (component.contains(Char('/')) || component.contains(Char('\0')))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool isRestorableIndexPath(QStringView path) {
    return isRestorable(path, u'\0');
}

bool isRestorableIndexPath(QByteArrayView path) {
    return isRestorable(path, '\0');
}

} // namespace restore

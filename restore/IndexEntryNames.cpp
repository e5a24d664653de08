#include "restore/IndexEntryNames.h"

namespace restore {

bool IsRestorableIndexPath(QStringView path) {
    if (path.endsWith(u'\\'))
        path.chop(1);
    if (path.isEmpty())
        return false;
    for (qsizetype start = 0; start <= path.size();) {
        qsizetype end = path.indexOf(u'\\', start);
        if (end < 0)
            end = path.size();
        const QStringView component = path.mid(start, end - start);
        if (component.isEmpty() || component == u"." || component == u"..")
            return false;
        if (component.contains(u'/') || component.contains(QChar(u'\0')))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace restore

/*
 * Splits text on the style's separator or on ".", each function falling back to the whole input
 * when its piece would be empty.
 */
#include "PathParts.h"

namespace core {

QString PathParts::fileNamePart(const QString& path) const {
    // lastIndexOf gives -1 without a separator, so mid(0) is the whole path.
    const QString after = path.mid(path.lastIndexOf(separator()) + 1);
    return after.isEmpty() ? path : after;
}

QString PathParts::parentFolder(const QString& path) const {
    const qsizetype last = path.lastIndexOf(separator());
    // "/home" has its separator at 0 and gives "/"; "/" alone is size 1 and falls through to the
    // whole path; a disc path "\x" also gives itself.
    if (last == 0 && style_ == Style::Native && path.size() > 1)
        return QStringLiteral("/");
    const QString before = last > 0 ? path.left(last) : QString();
    return before.isEmpty() ? path : before;
}

QString PathParts::stripExtension(const QString& name) const {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at position 0 (".profile") leaves the whole name.
    const QString before = dot > 0 ? name.left(dot) : QString();
    return before.isEmpty() ? name : before;
}

QString PathParts::extensionPart(const QString& name) const {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

int PathParts::pathDepth(const QString& path) const {
    const auto count = static_cast<int>(path.count(separator()));
    if (count == 0)
        return -1;
    // "/a/b/" has 3 separators, giving 2; "/a" gives 1.
    return path.endsWith(separator()) ? count - 1 : count;
}

} // namespace core

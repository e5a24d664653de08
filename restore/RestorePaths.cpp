/*
 * Builds the restore's paths by string work alone. Index and disc paths are split on "\", targets
 * are joined with "/", and a split file's piece names come from its folder on disc.
 */
#include "restore/RestorePaths.h"

#include "restore/IndexEntryNames.h"

#include <QStringList>

namespace restore {

QString targetFolderOf(const QString& cellText) {
    // "/home/r" gives "/home/r/"; "/home/r/" is returned unchanged.
    return cellText.endsWith(u'/') ? cellText : cellText + u'/';
}

QString restoreTargetPath(const QString& targetFolder, QStringView indexPath, bool onlyFiles) {
    if (!isRestorableIndexPath(indexPath))
        return {};
    QStringView path = indexPath;
    if (path.endsWith(u'\\'))
        path.chop(1);
    QString target = targetFolder;
    // "a\b\c.txt" gives the folder plus "c.txt". With no "\", lastIndexOf returns -1, so the whole
    // path is kept.
    if (onlyFiles)
        return target.append(path.mid(path.lastIndexOf(u'\\') + 1));
    // "a\b\" loses its trailing "\" and then becomes folder + "a/b/". The chop below removes the
    // final "/".
    for (const QStringView component : path.split(u'\\'))
        target.append(component).append(u'/');
    target.chop(1);
    return target;
}

QString parentFolderOf(const QString& nativePath) {
    const qsizetype slash = nativePath.lastIndexOf(u'/');
    // A slash at position 0, or none at all, gives "/": "x" also gives "/".
    return slash <= 0 ? QStringLiteral("/") : nativePath.left(slash);
}

QString pieceDiscPath(const QString& splitPathOnDisc) {
    QString folder = splitPathOnDisc;
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    const QStringView withoutEnd = QStringView(folder).chopped(1);
    return folder + withoutEnd.mid(withoutEnd.lastIndexOf(u'\\') + 1).toString();
}

QString piecePathOnDisc(const QString& pieceDiscPath, int number) {
    // Width 3 pads with zeros, so 7 gives "007"; larger numbers keep all their digits, so 1234
    // gives "1234".
    return pieceDiscPath + u'.' + QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
}

core::DiscPlace discFile(QChar letter, const QString& pathOnDisc) {
    // The leading "\" is added only when missing, so both "a\b" and "\a\b" give "\a\b".
    if (pathOnDisc.startsWith(u'\\'))
        return {letter, pathOnDisc};
    return {letter, u'\\' + pathOnDisc};
}

} // namespace restore

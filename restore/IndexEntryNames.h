#pragma once
// The names an index line gives its entry (Name on Disc, Origin Name) become paths below the
// restore's target folder. The index comes from a disc, so a name that could lead anywhere
// else makes the whole index unusable.

#include <QByteArrayView>
#include <QStringView>

namespace restore {

// True when `path`, components separated by "\", stays below the folder it is put under: no
// leading "\" or "/", no "." or ".." component, no empty component but for one trailing "\"
// (a folder or split file), no "/" or NUL inside a component.
bool isRestorableIndexPath(QStringView path);
// The same of the name's UTF-8 bytes, as the index holds it.
bool isRestorableIndexPath(QByteArrayView path);

} // namespace restore

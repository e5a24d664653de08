/*
 * These are the checks of items created by hand: trimming a source path, deciding when OK is
 * enabled, and the checks run on OK. The checks on OK return the first error found together with
 * the box to focus.
 */
#include "job/CreateItemRules.h"

#include "job/JobContents.h"

namespace job {

QString trimSourcePath(const QString& path) {
    QString trimmed = path;
    // The length test keeps one character, so "//" gives "/" and not an empty path.
    while (trimmed.size() >= 2 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed;
}

bool canCreateItem(const QString& name, const QString& path) {
    // Name "a" with path " / " gives "/", one character, so OK stays off; "/d" turns it on.
    return !name.trimmed().isEmpty() && trimSourcePath(path.trimmed()).trimmed().size() > 1;
}

std::optional<CreateItemError> checkCreateItem(ItemKind kind, const QString& name,
                                               const QString& path, const JobContents& contents) {
    // The name is tested before the path, so a duplicated name is reported even when the path is
    // also wrong.
    if (contents.findName(name.trimmed(), Qt::CaseInsensitive))
        return CreateItemError{QStringLiteral("Item name duplicated with existing item."),
                               QStringLiteral("Name Error"), CreateItemError::Box::Name};

    const QString source = path.trimmed().toUpper();
    const auto pathError = [](const char16_t* text) {
        return CreateItemError{QString::fromUtf16(text), QStringLiteral("Path Error"),
                               CreateItemError::Box::Path};
    };
    if (!source.startsWith(u'/'))
        return pathError(u"Invalid path format.");
    if (kind == ItemKind::File && source.endsWith(u'/'))
        return pathError(u"Invalid file path format. There should be no ' \\ ' at the end of the "
                         u"path.");
    // A file name with an extension needs a dot in its path: "a.txt" with "/data/a" is refused.
    if (kind == ItemKind::File && name.contains(u'.') && !source.contains(u'.'))
        return pathError(u"Invalid file path. Please add original file name to the path.");
    return std::nullopt;
}

} // namespace job

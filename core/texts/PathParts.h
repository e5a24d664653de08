#pragma once
// Splitting paths as text. Two families that must not be mixed: native source paths
// separated by "/", and paths on a disc or in the backup index separated by "\"
// ("\" is an ordinary character in a Linux file name). Use core::kDiscPath or
// core::kNativePath; never turn one form into the other by replacing characters.

#include <QString>

namespace core {

class PathParts {
public:
    enum class Style { Disc, Native };

    explicit constexpr PathParts(Style style) : style_(style) {}

    QChar separator() const { return style_ == Style::Disc ? QChar(u'\\') : QChar(u'/'); }

    // The text after the last separator; the whole path when that is empty (no
    // separator, or a path ending in one): fileNamePart("C:\Data\") is "C:\Data\".
    QString fileNamePart(const QString& path) const;

    // The text before the last separator; the whole path when that is empty (no
    // separator, or only a leading one). A native path directly below the root has
    // the root "/" as its parent.
    QString parentFolder(const QString& path) const;

    // The text before the last "."; the whole name when that is empty.
    QString stripExtension(const QString& name) const;

    // From the last "." to the end, the dot included; "" without a dot. The search
    // does not stop at a separator: "C:\old.dir\readme" gives ".dir\readme".
    QString extensionPart(const QString& name) const;

    // -1 without a separator; else the number of separators, less one when the path
    // ends in one (a root gives 0, a folder below it 1 with or without the trailing
    // separator, a path two levels down 2).
    int pathDepth(const QString& path) const;

private:
    Style style_;
};

inline constexpr PathParts kDiscPath{PathParts::Style::Disc};
inline constexpr PathParts kNativePath{PathParts::Style::Native};

} // namespace core

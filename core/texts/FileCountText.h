#pragma once
// A count of files as the programs write it: "0 files", "1 file", "2 files".

#include <QString>
#include <QStringView>

#include <cstdint>

namespace core {

// The noun after a count, with its leading blank: " file" after 1, " files" after any other
// count; the same for other nouns (" disc", " discs").
inline QString countedNoun(std::int64_t count, QStringView noun) {
    QString text = u' ' + noun.toString();
    if (count != 1)
        text += u's';
    return text;
}

inline QString fileCountText(std::int64_t count) {
    return QString::number(count) + countedNoun(count, u"file");
}

} // namespace core

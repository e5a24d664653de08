/*
 * Parses drive-list entries into recorders and answers a set's questions by letter: contains and
 * containsAll rest on find, which takes the first match, and drives and entries write the
 * recorders back as text in set order.
 */
#include "core/program/RecorderSet.h"

#include <algorithm>

namespace core {

Recorder Recorder::fromEntry(const QString& entry) {
    if (entry.isEmpty())
        return {};
    // "E: DVD Writer " gives ": DVD Writer ", then " DVD Writer " once the colon is dropped, then
    // the trimmed name "DVD Writer"; "E" alone gives an empty name, and an empty entry gives a
    // recorder with no letter.
    QString name = entry.mid(1);
    if (name.startsWith(u':'))
        name.remove(0, 1);
    return {entry.front(), name.trimmed()};
}

const Recorder* RecorderSet::find(QChar letter) const {
    const auto at = std::find_if(recorders_.begin(), recorders_.end(),
                                 [letter](const Recorder& r) { return r.letter == letter; });
    return at == recorders_.end() ? nullptr : &*at;
}

bool RecorderSet::containsAll(const RecorderSet& other) const {
    // An empty `other` gives true, and duplicate letters in either set need only one match here.
    return std::all_of(other.begin(), other.end(),
                       [this](const Recorder& r) { return contains(r.letter); });
}

bool RecorderSet::sameDrives(const RecorderSet& other) const {
    // The four-iterator form of std::equal also compares lengths, so {E, F} against {E} or against
    // {F, E} gives false.
    return std::equal(begin(), end(), other.begin(), other.end(),
                      [](const Recorder& a, const Recorder& b) { return a.letter == b.letter; });
}

QString RecorderSet::drives() const {
    QString text;
    for (const Recorder& r : recorders_)
        text += r.drive();
    return text;
}

QStringList RecorderSet::entries() const {
    QStringList list;
    for (const Recorder& r : recorders_)
        list << r.entry();
    return list;
}

} // namespace core

/*
 * Gives the disc type names and turns the split list positions of JobOptions into megabyte counts.
 */
#include "job/JobOptions.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramSettings.h"

namespace job {

namespace {

int megabytesAt(const QStringList& choices, int index) {
    // A position outside the list, such as -1 from a failed lookup, gives 0.
    if (index < 0 || index >= choices.size())
        return 0;
    return core::leadingNumber(choices[index], choices[index].size());
}

} // namespace

const QStringList& discTypeNames() {
    static const QStringList names = {QStringLiteral("CD 700MB"), QStringLiteral("DVD 4.7GB"),
                                      QStringLiteral("DVD+R DL")};
    return names;
}

QString discTypeName(DiscType type) {
    // QList::value gives an empty string for a type outside the list.
    return discTypeNames().value(static_cast<int>(type));
}

int JobOptions::splitFileSizeMegabytes() const {
    return megabytesAt(core::fileSizeChoices(), fileSizeIndex);
}

int JobOptions::splitDiscSpaceMegabytes() const {
    return megabytesAt(core::remainingSpaceChoices(), discSizeIndex);
}

} // namespace job

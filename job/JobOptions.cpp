#include "job/JobOptions.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramSettings.h"

namespace job {

namespace {

int megabytesAt(const QStringList& choices, int index) {
    if (index < 0 || index >= choices.size())
        return 0;
    return core::LeadingNumber(choices[index], choices[index].size());
}

} // namespace

const QStringList& DiscTypeNames() {
    static const QStringList names = {QStringLiteral("CD 700MB"), QStringLiteral("DVD 4.7GB"),
                                      QStringLiteral("DVD+R DL")};
    return names;
}

QString DiscTypeName(DiscType type) {
    return DiscTypeNames().value(static_cast<int>(type));
}

int JobOptions::splitFileSizeMegabytes() const {
    return megabytesAt(core::FileSizeChoices(), fileSizeIndex);
}

int JobOptions::splitDiscSpaceMegabytes() const {
    return megabytesAt(core::RemainingSpaceChoices(), discSizeIndex);
}

} // namespace job

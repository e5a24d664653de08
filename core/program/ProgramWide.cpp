/*
 * Holds the process-wide disc access and display locale in function-local statics, which start as
 * NoDiscAccess and the system locale.
 */
#include "ProgramWide.h"

#include "core/discs/DiscAccess.h"

#include <utility>

namespace core {

namespace {

std::shared_ptr<DiscAccess>& installedDiscs() {
    static std::shared_ptr<DiscAccess> discs = std::make_shared<NoDiscAccess>();
    return discs;
}

QLocale& installedLocale() {
    static QLocale locale = QLocale::system();
    return locale;
}

} // namespace

DiscAccess& machineDiscs() {
    return *installedDiscs();
}

std::shared_ptr<DiscAccess> installMachineDiscs(std::shared_ptr<DiscAccess> discs) {
    // A null install puts back the no-disc default, so machineDiscs always has an object to
    // return. The previous access is handed back to the caller.
    if (!discs)
        discs = std::make_shared<NoDiscAccess>();
    return std::exchange(installedDiscs(), std::move(discs));
}

const QLocale& displayLocale() {
    return installedLocale();
}

void setDisplayLocale(const QLocale& locale) {
    installedLocale() = locale;
}

} // namespace core

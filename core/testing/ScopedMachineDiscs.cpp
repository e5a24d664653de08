/*
 * Swaps in the given disc access and display locale for the object's life; the value
 * installMachineDiscs returns is kept and handed back to it in the destructor.
 */
#include "ScopedMachineDiscs.h"

#include "core/program/ProgramWide.h"

namespace core {

ScopedMachineDiscs::ScopedMachineDiscs(std::shared_ptr<DiscAccess> discs, QLocale locale)
    : previous_(installMachineDiscs(std::move(discs))), previousLocale_(displayLocale()) {
    setDisplayLocale(locale);
}

ScopedMachineDiscs::~ScopedMachineDiscs() {
    installMachineDiscs(std::move(previous_));
    setDisplayLocale(previousLocale_);
}

QLocale ScopedMachineDiscs::testLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace core

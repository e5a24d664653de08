#pragma once
// Installs the machine's discs and a display locale for the life of a test and puts the
// previous ones back. The discs default to none anywhere; the locale to English (United
// States), so sizes and dates read "1,235 KB" and "4.4 GB" whatever the machine's settings.

#include "core/discs/DiscAccess.h"
#include "core/program/ProgramWide.h"

#include <QLocale>

#include <memory>

namespace core {

class ScopedMachineDiscs {
public:
    explicit ScopedMachineDiscs(std::shared_ptr<DiscAccess> discs = nullptr,
                                QLocale locale = testLocale());
    ~ScopedMachineDiscs();
    ScopedMachineDiscs(const ScopedMachineDiscs&) = delete;
    ScopedMachineDiscs& operator=(const ScopedMachineDiscs&) = delete;

    // English (United States).
    static QLocale testLocale();

private:
    std::shared_ptr<DiscAccess> previous_;
    QLocale previousLocale_;
};

} // namespace core

/*
 * Sets the selected drive's read and write speeds. It first resets the drive to its maximum and
 * reads that maximum back as a whole number of units. It turns the choice into a multiple of those
 * units and reads back the speed the drive took to build the event-log text.
 */
#include "drives/DriveSpeed.h"

#include "core/system/EventPump.h"
#include "core/texts/DisplayLocale.h"
#include "core/texts/SizeText.h"
#include "drives/Engine.h"
#include "drives/EngineCodes.h"
#include "drives/SpeedChoices.h"

#include <algorithm>
#include <cmath>

namespace drives {

namespace {

// kB/s of one speed multiple.
constexpr int kDvdUnit = 1385;
constexpr int kCdUnit = 176; // 176.4 rounded

// The multiple to set for a choice on a drive whose maximum is maxMultiple; 0 sets nothing.
int chosenMultiple(SpeedKind kind, int index, int maxMultiple) {
    switch (index) {
    case kSpeedMax:
        return 0;
    case kSpeedHigh: {
        // Rounding inside the brackets comes first: a maximum of 16 gives 12, 5 gives 3, and 2
        // gives 0, so the check keeps the maximum of 2.
        const int high = 3 * (maxMultiple / 4);
        return maxMultiple / 2 >= high ? maxMultiple : high;
    }
    case kSpeedMedium: {
        const int medium = 2 * (maxMultiple / 4);
        // The quarter is truncated first: a maximum of 16 gives 8, while 3 gives 0, which falls
        // back to 2x.
        return medium == 0 ? 2 : medium;
    }
    case kSpeedLow: {
        const int low = maxMultiple / 4;
        return low == 0 ? 2 : low;
    }
    default:
        return std::min(fixedSpeedMultiple(kind, index), maxMultiple);
    }
}

// The multiple the drive runs at: whole when it is less than 32 kB/s above one, else with
// one decimal.
QString multipleText(int speed, int unit) {
    const QLocale& locale = core::displayLocale();
    const double multiple = static_cast<double>(speed) / unit;
    // For example, 22160 kB/s on DVD leaves remainder 0 and shows "16". 11080 on CD leaves 168,
    // which is 32 or more, so it shows "63.0".
    if (speed % unit < 32)
        return locale.toString(static_cast<qlonglong>(std::floor(multiple + 0.5)));
    return locale.toString(std::floor(multiple * 10 + 0.5) / 10, 'f', 1);
}

} // namespace

QString applyDriveSpeed(Engine& engine, core::EventPump& pump, int mediaCode, int dvdIndex,
                        int cdIndex, bool forWriting) {
    const bool dvd = isDvdDisc(mediaCode);
    const SpeedKind kind = dvd ? SpeedKind::Dvd : SpeedKind::Cd;
    const int unit = dvd ? kDvdUnit : kCdUnit;
    // A choice below kSpeedMax is raised to it, so a negative index leaves the drive at its
    // maximum.
    const int index = std::max(dvd ? dvdIndex : cdIndex, kSpeedMax);
    const auto driveSpeed = [&] {
        return forWriting ? engine.getWriteSpeed() : engine.getReadSpeed();
    };

    // The reset comes first so that the next reading is the drive's maximum rather than an earlier
    // setting.
    engine.setDeviceSpeed(0, 0);
    const int multiple = chosenMultiple(kind, index, driveSpeed() / unit);
    if (multiple > 0)
        engine.setDeviceSpeed(multiple * unit, multiple * unit);
    const int current = driveSpeed();

    QString text;
    if (current > unit)
        text = QStringLiteral("Drive speed set to:  ") + multipleText(current, unit) +
               QStringLiteral("x (") + core::formatGroupedNumber(current / 100 * 100) +
               QStringLiteral(" KB/s)");
    pump.processEvents();
    return text;
}

} // namespace drives

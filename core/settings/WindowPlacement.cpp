/*
 * Moves the main window's placement between the settings file and WindowPlacement. Each value is
 * read as a number of its key's width. On writing, the bounds are rounded to single precision.
 */
#include "WindowPlacement.h"

#include "core/settings/IniFile.h"

namespace core {

namespace {

QString singlePrecisionText(double value) {
    // The value is cast to float and printed with 7 significant digits, so 1234.5678 is stored as
    // "1234.568".
    return QString::number(static_cast<double>(static_cast<float>(value)), 'g', 7);
}

} // namespace

WindowPlacement readWindowPlacement(const IniFile& ini) {
    WindowPlacement p;
    p.state = ini.readNumber(kKeyWindowState);
    p.left = ini.readNumber(kKeyWindowLeft);
    p.top = ini.readNumber(kKeyWindowTop);
    p.width = ini.readNumber(kKeyWindowWidth);
    p.height = ini.readNumber(kKeyWindowHeight);
    return p;
}

void writeWindowPlacement(IniFile& ini, const WindowPlacement& p) {
    ini.setValue(kKeyWindowState, QString::number(p.state));
    ini.setValue(kKeyWindowLeft, singlePrecisionText(p.left));
    ini.setValue(kKeyWindowTop, singlePrecisionText(p.top));
    ini.setValue(kKeyWindowWidth, singlePrecisionText(p.width));
    ini.setValue(kKeyWindowHeight, singlePrecisionText(p.height));
}

} // namespace core

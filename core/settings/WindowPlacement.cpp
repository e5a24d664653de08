#include "WindowPlacement.h"

#include "core/settings/IniFile.h"

namespace core {

namespace {

QString singlePrecisionText(double value) {
    return QString::number(static_cast<double>(static_cast<float>(value)), 'g', 7);
}

} // namespace

WindowPlacement readWindowPlacement(const IniFile& ini) {
    WindowPlacement p;
    p.State = ini.readNumber(kKeyWindowState);
    p.Left = ini.readNumber(kKeyWindowLeft);
    p.Top = ini.readNumber(kKeyWindowTop);
    p.Width = ini.readNumber(kKeyWindowWidth);
    p.Height = ini.readNumber(kKeyWindowHeight);
    return p;
}

void writeWindowPlacement(IniFile& ini, const WindowPlacement& p) {
    ini.setValue(kKeyWindowState, QString::number(p.State));
    ini.setValue(kKeyWindowLeft, singlePrecisionText(p.Left));
    ini.setValue(kKeyWindowTop, singlePrecisionText(p.Top));
    ini.setValue(kKeyWindowWidth, singlePrecisionText(p.Width));
    ini.setValue(kKeyWindowHeight, singlePrecisionText(p.Height));
}

} // namespace core

#pragma once
// The locale sizes, numbers and dates are written in: the one program-wide setting the text
// helpers read (FormatByteSize, the date texts, the contents' sort and dates, the drive
// speeds), so that every window writes them alike. The system's locale unless set; tests
// fix one.

#include <QLocale>

namespace core {

const QLocale& displayLocale();

// Set before the windows show (tests: for their span).
void setDisplayLocale(const QLocale& locale);

} // namespace core

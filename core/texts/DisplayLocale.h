#pragma once
// The locale sizes, numbers and dates are written in (formatByteSize, the date texts, the
// contents' sort and dates, the drive speeds), so that every window writes them alike. It stays
// program-wide: every text of a size or a date is written in it.

#include <QLocale>

namespace core {

// The system's locale unless set; tests fix one.
const QLocale& displayLocale();

// Set before the windows show (tests: for their span, with ScopedDisplayLocale).
void setDisplayLocale(const QLocale& locale);

} // namespace core

/*
 * Writes byte counts as kilobytes rounded up and, on request, as megabytes or gigabytes with one
 * decimal, always with digit grouping in the display locale. Decimals are computed in whole tenths
 * with integer arithmetic, then split into the whole part and one digit around the locale's
 * decimal sign.
 */
#include "SizeText.h"

#include "core/texts/DisplayLocale.h"

#include <QLocale>

namespace core {

namespace {

constexpr std::uint64_t kKilo = 1024;
constexpr std::uint64_t kMega = kKilo * kKilo;
constexpr std::uint64_t kGiga = kMega * kKilo;

QLocale groupingLocale() {
    QLocale locale = displayLocale();
    // Clearing OmitGroupSeparator forces group separators even when the display locale is set to
    // omit them.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

// u / unit in tenths, halves rounded up (away from zero for these positive counts).
std::uint64_t tenths(std::uint64_t u, std::uint64_t unit) {
    // 1,101,004 bytes in MB: 1 x 10 + (52428 x 10 + 524288) / 1048576 = 10 + 0 = 10, written "1.0
    // MB".
    return (u / unit) * 10 + ((u % unit) * 10 + unit / 2) / unit;
}

QString oneDecimal(const QLocale& locale, std::uint64_t tenthsValue, const char* unit) {
    return locale.toString(static_cast<qulonglong>(tenthsValue / 10)) + locale.decimalPoint() +
           locale.toString(static_cast<uint>(tenthsValue % 10)) + QLatin1String(unit);
}

} // namespace

QString formatGroupedNumber(std::int64_t value) {
    return groupingLocale().toString(static_cast<qlonglong>(value));
}

QString formatByteSize(bool useUnits, std::int64_t bytes) {
    // Counts of zero or below are clamped to 0.
    const std::uint64_t u = bytes > 0 ? static_cast<std::uint64_t>(bytes) : 0;
    const QLocale locale = groupingLocale();

    QString kilobytes;
    // Kilobytes round up: 1,025 bytes gives 2 KB, and 1,264,000 bytes gives ceil(1234.375) =
    // "1,235 KB"; 1 to 1,024 bytes give "1 KB".
    if (u > kKilo)
        kilobytes = locale.toString(static_cast<qulonglong>((u + kKilo - 1) / kKilo)) +
                    QStringLiteral(" KB");
    else
        kilobytes = u != 0 ? QStringLiteral("1 KB") : QStringLiteral("0 KB");
    if (!useUnits)
        return kilobytes;

    if (u >= kGiga)
        return oneDecimal(locale, tenths(u, kGiga), " GB");
    if (u >= kMega) {
        const std::uint64_t mb = tenths(u, kMega);
        // Just under 1 GiB, e.g. 1,073,741,000 bytes, rounds to 10240 tenths of a MB and is
        // written "1.0 GB" instead of "1,024.0 MB".
        return mb == 10240 ? oneDecimal(locale, 10, " GB") : oneDecimal(locale, mb, " MB");
    }
    return kilobytes;
}

double unsignedFrom32Pair(std::int32_t high, std::int32_t low) {
    // Each half is reinterpreted as uint32 before scaling, so a low half of -1 counts as
    // 4,294,967,295 and the high half is multiplied by 2^32.
    return static_cast<double>(static_cast<std::uint32_t>(high)) * 4294967296.0 +
           static_cast<double>(static_cast<std::uint32_t>(low));
}

} // namespace core

/*
 * Encodes the job options into a fixed string of ten-digit fields and decodes it back over a base
 * set of options, replacing out-of-range values. Both directions share one layout: field n starts
 * at character (n-1)*10.
 */
#include "job/JobOptionString.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramSettings.h"

namespace job {

namespace {

constexpr int kFieldLength = 10;
constexpr int kDefaultSplitFileSize = 20;  // MB, the replacement of a stored size
constexpr int kDefaultSplitDiscSpace = 10; // MB

QString field(std::int64_t value) {
    // Pads on the left with zeros, so 90 becomes "0000000090".
    return QString::number(value).rightJustified(kFieldLength, u'0');
}

QString flag(bool on) {
    return field(on ? 1 : 0);
}

// The numeric value of field n (1-based) of a padded string.
int fieldValue(const QString& text, int n) {
    // Field 4, the disc type, is characters 30 to 39.
    return core::leadingNumber(text.mid((n - 1) * kFieldLength, kFieldLength), kFieldLength);
}

// The position of "<megabytes> MB" in the list, or of the fallback's entry.
int choiceIndex(const QStringList& choices, int megabytes, int fallback) {
    // When neither entry is in the list the result is -1, which megabytesAt reads as 0 MB.
    const auto at = choices.indexOf(QString::number(megabytes) + QStringLiteral(" MB"));
    return at >= 0 ? static_cast<int>(at)
                   : static_cast<int>(
                         choices.indexOf(QString::number(fallback) + QStringLiteral(" MB")));
}

} // namespace

QString encodeJobOptionString(const JobOptions& options) {
    QString attributes;
    for (bool ticked : options.attributes)
        attributes += ticked ? u'1' : u'0';
    // Four box digits plus six zeros make field 3 exactly ten characters, so the fields after it
    // keep their offsets.
    attributes += QStringLiteral("000000");

    QString text;
    text.reserve(kJobOptionStringLength);
    text += field(static_cast<int>(options.backupType));
    // Clamping to 0 keeps a minus sign out of the ten-digit field.
    text += field(std::max(0, options.dateLimitDays()));
    text += attributes;
    text += field(static_cast<int>(options.discType));
    text += flag(options.finalizeDisc);
    text += flag(options.autoErase);
    text += field(options.splitFileSizeMegabytes());
    text += field(options.splitDiscSpaceMegabytes());
    text += flag(options.skipError);
    text += field(static_cast<int>(options.fileSystem));
    text += flag(options.burnBackupIndex);
    text += flag(options.splitAndSpan);
    text += flag(options.burnMendloft);
    return text;
}

JobOptions decodeJobOptionString(const QString& text, JobOptions base) {
    // A short string is padded on the right: a 90-character string holds fields 1 to 9, and fields
    // 10 to 13 read as 0, giving file system 0 and the last three boxes off.
    const QString padded = text.leftJustified(kJobOptionStringLength, u'0');
    const auto zeroOrOne = [&](int n) {
        return fieldValue(padded, n) == 1 ? 1 : 0;
    };

    JobOptions options = std::move(base);
    options.backupType = static_cast<BackupType>(zeroOrOne(1));

    const int days = fieldValue(padded, 2);
    options.dateFilterDays = days >= 0 && days <= 9999 ? days : 0;
    // The date box counts as ticked exactly when the decoded day count is not 0.
    options.dateFilter = options.dateFilterDays != 0;

    // Field 3 starts at character 20; its first four digits are the boxes, one digit each.
    for (int box = 0; box < 4; ++box)
        options.attributes[static_cast<std::size_t>(box)] =
            core::leadingNumber(padded.mid(20 + box, 1), 1) > 0;

    const int disc = fieldValue(padded, 4);
    options.discType = static_cast<DiscType>(disc >= 0 && disc <= 2 ? disc : 0);
    options.finalizeDisc = fieldValue(padded, 5) > 0;
    options.autoErase = fieldValue(padded, 6) > 0;
    options.fileSizeIndex =
        choiceIndex(core::fileSizeChoices(), fieldValue(padded, 7), kDefaultSplitFileSize);
    options.discSizeIndex =
        choiceIndex(core::remainingSpaceChoices(), fieldValue(padded, 8), kDefaultSplitDiscSpace);
    options.skipError = fieldValue(padded, 9) > 0;
    options.fileSystem = static_cast<FileSystemChoice>(zeroOrOne(10));
    options.burnBackupIndex = fieldValue(padded, 11) > 0;
    options.splitAndSpan = zeroOrOne(12) == 1;
    options.burnMendloft = fieldValue(padded, 13) > 0;
    return options;
}

} // namespace job

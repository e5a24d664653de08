/*
 * Supplies the filter preset lists and the text rules of the job name, filter and day boxes as
 * free functions; the only shared state is the two preset lists, each built on first use.
 */
#include "job/JobOptionRules.h"

#include "core/texts/AnsiText.h"

#include <cmath>

namespace job {

const QStringList& includeFilterPresets() {
    // The picture preset separates every pattern with ";" (a "," would join two
    // patterns into one that matches nothing).
    static const QStringList presets = {QStringLiteral("*.doc;*.xls"),
                                        QStringLiteral("*.bmp;*.gif;*.jpg;*.png;*.ico"),
                                        QStringLiteral("*.wav;*.wma;*.mp3;*.ogg"),
                                        QStringLiteral("*.zip;*.arj"), QStringLiteral("*")};
    return presets;
}

const QStringList& excludeFilterPresets() {
    static const QStringList presets = {
        QStringLiteral("*.exe;*.com"), QStringLiteral("*.lnk;*.url;*.db"),
        QStringLiteral("*.exe;*.com;*.pif;*.scr;*.bat;*.cmd;*.lnk;*.url;*.db"),
        QStringLiteral("*.zip;*.arj;*.bwt")};
    return presets;
}

bool isRefusedNameCharacter(QChar c, const QString& invalidNameChars) {
    return invalidNameChars.contains(c);
}

QString leftCharacters(const QString& text, int count) {
    qsizetype units = 0;
    // Counts code points: a high surrogate with a unit after it takes two units as one character.
    // For "a", one character outside the BMP, then "b" with count 2, units goes 1 then 3. A high
    // surrogate at the very end counts alone.
    for (int taken = 0; taken < count && units < text.size(); ++taken)
        units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}

QString withoutRefusedCharacters(const QString& text, const QString& invalidNameChars) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Drops C0 controls, DEL and the C1 range 0x80 to 0x9F as well as every invalid name
        // character.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || invalidNameChars.contains(c))
            continue;
        kept += c;
    }
    return kept;
}

QString cleanJobName(const QString& name, const QString& invalidNameChars) {
    const QString kept = withoutRefusedCharacters(name, invalidNameChars);
    // Trimming before the cut keeps leading blanks from using up the 50 characters; trimming after
    // it removes a blank the cut left at the end.
    return leftCharacters(kept.trimmed(), kJobNameMaxLength).trimmed();
}

QString cutFilterText(const QString& text) {
    // Texts within the byte limit come back unchanged.
    if (core::ansiByteLength(text) <= kFilterMaxBytes)
        return text;
    return core::ansiMidBytes(text, 1, kFilterMaxBytes);
}

int dayBoxValue(const QString& text) {
    qsizetype pos = 0;
    // Only spaces are skipped; a leading tab ends the number at once, so the empty span gives 0.
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    const qsizetype start = pos;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        ++pos;
    // Only ASCII digits count, since isDigit also accepts digits of other scripts.
    while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 0x80)
        ++pos;
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 0x80)
            ++pos;
    }
    bool ok = false;
    const double value = text.mid(start, pos - start).toDouble(&ok);
    return ok ? static_cast<int>(std::floor(value)) : 0;
}

QString splitAndSpanCaption(bool splitAndSpan) {
    return QStringLiteral("Split-and-Span ") +
           (splitAndSpan ? QStringLiteral("= ON") : QStringLiteral("= OFF"));
}

} // namespace job

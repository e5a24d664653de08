/*
 * Holds the settings file as its raw byte lines without line ends, along with whether it began
 * with a BOM and used CRLF, so that save writes back the same bytes apart from the lines that
 * changed. load fills the lines. value and the read helpers find a section and then a key by
 * comparing names without case, scanning from the top so that the first match wins. setValue
 * replaces a key's line, inserts a new key at the end of its section, or appends a new section.
 * save rebuilds the content and commits it through QSaveFile. A failed read leaves lines_ empty
 * and sets readError_, which callers check before saving.
 */
#include "IniFile.h"

#include "core/files/RegularFile.h"

#include <QSaveFile>

#include <limits>

namespace core {

namespace {

// The UTF-8 byte order mark.
const QByteArray kBom("\xEF\xBB\xBF");

// The section name of a header line "[name]", or nothing for other lines.
std::optional<QString> sectionName(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    qsizetype close = trimmed.indexOf(']');
    // A header with no closing bracket, such as "[Drives", takes the rest of the line as its name;
    // text after a "]" is ignored.
    if (close < 0)
        close = trimmed.size();
    return QString::fromUtf8(trimmed.mid(1, close - 1)).trimmed();
}

// The key of a "key=value" line, or nothing for comments and other lines.
std::optional<QString> keyName(const QByteArray& line) {
    const QByteArray trimmed = line.trimmed();
    // Comment lines and header lines are never keys, even when they contain "=".
    if (trimmed.startsWith(';') || trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype eq = trimmed.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    // "  Name = x" gives "Name".
    return QString::fromUtf8(trimmed.left(eq)).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool holdsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

QString unquoted(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Only a matching pair is removed: "'a\"" stays as it is, and a lone quote character is
        // kept because at least two characters are needed.
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString cutToMaxLength(const QString& text) {
    if (text.size() <= IniFile::kMaxValueLength)
        return text;
    qsizetype cut = IniFile::kMaxValueLength;
    // Cut at 511, the kept text ends at index 510. When that character is a high surrogate, its
    // low partner would be dropped, so the cut moves to 510.
    if (text[cut - 1].isHighSurrogate())
        --cut; // never leave half a character
    return text.left(cut);
}

} // namespace

IniFile IniFile::load(const QString& path) {
    IniFile ini;
    FileRead file = readRegularFile(path, kMaxFileBytes);
    if (file.status == FileReadStatus::Missing)
        return ini;
    // Any read failure other than a missing file records the reason and leaves no lines, so every
    // key reads as its default.
    if (file.status != FileReadStatus::Read) {
        ini.readError_ = file.error;
        return ini;
    }
    QByteArray content = std::move(file.bytes);
    // The BOM is stripped so that the first line parses cleanly; save puts it back when bom_ is
    // set.
    if (content.startsWith(kBom)) {
        ini.bom_ = true;
        content.remove(0, kBom.size());
    }
    const qsizetype firstBreak = content.indexOf('\n');
    // Only the first line decides the line-end style. firstBreak > 0 rules out a file that starts
    // with "\n" (index 0) or has no break at all (-1).
    ini.crlf_ = firstBreak > 0 && content[firstBreak - 1] == '\r';
    // Only one final newline is dropped: "a\nb\n" gives two lines, while "a\n\n" keeps a trailing
    // empty line.
    if (content.endsWith('\n'))
        content.chop(1);
    // Splitting an empty array would give one empty line, so an empty file holds none.
    if (content.isEmpty())
        return ini;
    for (QByteArray& line : content.split('\n')) {
        // CR is removed from each line separately, so mixed endings are read; save then uses one
        // style for all of them.
        if (line.endsWith('\r'))
            line.chop(1);
        ini.lines_.append(std::move(line));
    }
    return ini;
}

qsizetype IniFile::findSection(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        // The first matching header wins; later sections of the same name are never read or
        // written.
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    // A section runs up to the next header line or to the end of the file.
    while (i < lines_.size() && !sectionName(lines_[i]))
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype header, const QString& key) const {
    const qsizetype end = sectionEnd(header);
    // Only the lines of this section are searched, so the same key in another section never
    // matches.
    for (qsizetype i = header + 1; i < end; ++i) {
        const auto name = keyName(lines_[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    const QByteArray& text = lines_[line];
    // The value is everything after the first "=": "a=b=c" gives "b=c". It is trimmed and then
    // loses one pair of quotes, so `  " x "  ` gives " x ".
    return unquoted(QString::fromUtf8(text.mid(text.indexOf('=') + 1)).trimmed());
}

QString IniFile::readText(const QString& section, const QString& key,
                          const QString& defaultText) const {
    // A file that could not be read holds no lines, so every key reads as its default,
    // as it does for a missing file.
    const QString stored = cutToMaxLength(value(section, key).value_or(QString()));
    // An empty stored value reads as the default, and so does a quoted empty one (""), since the
    // quotes are removed first.
    return stored.isEmpty() ? defaultText : stored;
}

int IniFile::readNumber(const QString& section, const QString& key, const QString& defaultText,
                        int numLen) const {
    return leadingNumber(readText(section, key, defaultText), numLen);
}

bool IniFile::readYesNo(const QString& section, const QString& key,
                        const QString& defaultText) const {
    // With numLen 1, "1" and "10" give yes, while "2", "-1" and non-numeric text give no.
    return readNumber(section, key, defaultText, 1) == 1;
}

QString IniFile::readText(const SettingKey& key) const {
    return readText(key.section.toString(), key.key.toString(), key.defaultValue());
}

int IniFile::readNumber(const SettingKey& key) const {
    return readNumber(key.section.toString(), key.key.toString(), key.defaultValue(), key.numLen);
}

bool IniFile::readYesNo(const SettingKey& key) const {
    return readYesNo(key.section.toString(), key.key.toString(), key.defaultValue());
}

bool IniFile::setValue(const SettingKey& key, const QString& value) {
    return setValue(key.section.toString(), key.key.toString(), value);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString sectionTrimmed = section.trimmed();
    const QString keyTrimmed = key.trimmed();
    // Refuses a line break in any part and names the format cannot parse back: an empty section or
    // one holding "]", and an empty key, one holding "=", or one starting "[" or ";".
    if (holdsLineBreak(value) || holdsLineBreak(section) || holdsLineBreak(key) ||
        sectionTrimmed.isEmpty() || sectionTrimmed.contains(u']') || keyTrimmed.isEmpty() ||
        keyTrimmed.contains(u'=') || keyTrimmed.startsWith(u'[') || keyTrimmed.startsWith(u';'))
        return false;

    // A value that the read rules would change (blanks around it, a pair of quotes
    // around it) is written in quotes, which those rules take off again.
    const bool quote = value.trimmed() != value || unquoted(value) != value;
    const QByteArray encodedValue = quote ? '"' + value.toUtf8() + '"' : value.toUtf8();
    const qsizetype header = findSection(sectionTrimmed);
    if (header < 0) {
        // A new section is set off by a blank line unless the file is empty or already ends with a
        // blank line.
        if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty())
            lines_.append(QByteArray());
        lines_.append('[' + sectionTrimmed.toUtf8() + ']');
        lines_.append(keyTrimmed.toUtf8() + '=' + encodedValue);
        return true;
    }
    const qsizetype line = findKey(header, keyTrimmed);
    if (line >= 0) {
        // Keep the key as it is spelled in the file.
        const QByteArray& old = lines_[line];
        // Text after the old "=" is replaced entirely, and the key keeps its spelling in the file,
        // trimmed.
        lines_[line] = old.left(old.indexOf('=')).trimmed() + '=' + encodedValue;
        return true;
    }
    qsizetype insertAt = sectionEnd(header);
    // Backs up over trailing blank lines so the new key sits right after the section's last entry,
    // keeping the blank line before the next header. It never moves above header + 1.
    while (insertAt > header + 1 && lines_[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    lines_.insert(insertAt, keyTrimmed.toUtf8() + '=' + encodedValue);
    return true;
}

bool IniFile::save(const QString& path, QString* error) const {
    const QByteArray lineEnd = crlf_ ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray content = bom_ ? kBom : QByteArray();
    // Every line, the last included, gets a line end, so the saved file always ends with one.
    for (const QByteArray& line : lines_)
        content += line + lineEnd;
    QSaveFile file(path);
    // A short write or a failed commit leaves the old file in place, because QSaveFile replaces
    // the target only on commit.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
    if (!written && error)
        *error = QStringLiteral("the file cannot be written: ") + file.errorString();
    return written;
}

// "12abc" gives 12, "-7" gives -7, and "+" or "abc" give 0. With numLen 2, "123" gives 12.
int leadingNumber(const QString& text, int numLen) {
    const QString head = text.left(numLen);
    qsizetype pos = 0;
    bool negative = false;
    if (pos < head.size() && (head[pos] == u'-' || head[pos] == u'+')) {
        negative = head[pos] == u'-';
        ++pos;
    }
    qint64 number = 0;
    for (; pos < head.size() && head[pos] >= u'0' && head[pos] <= u'9'; ++pos) {
        number = number * 10 + (head[pos].unicode() - u'0');
        // Clamped while reading: "99999999999" gives 2147483647, and with a minus sign
        // -2147483647.
        if (number > std::numeric_limits<int>::max())
            number = std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -number : number);
}

} // namespace core

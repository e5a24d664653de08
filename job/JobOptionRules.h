#pragma once
// The rules of the job's text boxes and lists: the job name, the filter texts and the
// day box.

#include <QString>
#include <QStringList>

namespace job {

inline constexpr int kJobNameMaxLength = 50;     // characters
inline constexpr int kNameOnDiscMaxLength = 107; // characters of the name editor
inline constexpr int kFilterMaxBytes = 260;      // UTF-8 bytes
inline constexpr int kDayBoxMaxLength = 4;       // characters
inline constexpr int kDefaultDateFilterDays = 90;

// The lists of the two filter boxes. The include list also ends with "*".
const QStringList& includeFilterPresets();
const QStringList& excludeFilterPresets();

// A key typed into the job name or the Name on Disc editor is refused when it is one
// of the invalid name characters (Enter is refused by the boxes themselves).
bool isRefusedNameCharacter(QChar c, const QString& invalidNameChars);

// The text without the invalid name characters and control characters: what the job
// name box keeps of an edit that brought them in without a typed key (a paste).
QString withoutRefusedCharacters(const QString& text, const QString& invalidNameChars);

// A job name from outside (a job file, a file name): the invalid name characters and
// control characters removed, blanks trimmed, cut to the box's 50 characters.
QString cleanJobName(const QString& name, const QString& invalidNameChars);

// The first `count` characters (code points) of the text.
QString leftCharacters(const QString& text, int count);

// A filter text longer than 260 bytes cut to its first 260 bytes, without a
// character cut in two.
QString cutFilterText(const QString& text);

// The day box's value: the leading number of the text rounded down ("12a" 12, "7.9" 7,
// "-" and "" 0).
int dayBoxValue(const QString& text);

// The caption of the third option tab.
QString splitAndSpanCaption(bool splitAndSpan);

} // namespace job

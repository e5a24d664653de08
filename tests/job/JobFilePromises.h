#pragma once
// What a job file promises above the grid file it is stored in, checked the same way by the
// mutation tests and the libFuzzer target: a file read as a job carries the signature, a job
// name that is not empty and holds no refused character, at most the job's items, and an
// option string that decodes to options whose string decodes to the same options and encodes
// to itself; the job written again reads back the same, each item's source text unchanged.
// Each item's source path becomes a place as the rules of a disc place and of a full path say
// (told here without the parser), any other text becomes none, and only the items of this
// machine reach the planner, each by its own path.

#include "job/JobFile.h"
#include "job/JobOptionRules.h"
#include "job/JobOptionString.h"
#include "job/JobSnapshot.h"
#include "job/PlanInputs.h"

#include <QFile>
#include <QString>

namespace jobtest {

inline const QString kJobSignature = QStringLiteral("VORKAN2");
inline const QString kRefusedNameChars = QStringLiteral("./\\:*?\"<>|");

inline bool sameRows(const std::vector<job::ContentsRow>& a,
                     const std::vector<job::ContentsRow>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].nameOnDisc != b[i].nameOnDisc ||
            a[i].sourcePath != b[i].sourcePath || a[i].includeSubfolders != b[i].includeSubfolders)
            return false;
    return true;
}

// The letters a drive may have, spelled out: the upper-case ones, then the same in lower case.
inline const QString kDriveLetters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

// The rule of a place on a disc, apart from the parser: one of those letters and ":", then
// nothing or a path that begins with "\" or "/". Nothing else names one: not a letter that
// only becomes one of them in upper case, not a fullwidth letter, not "E:relative".
inline bool namesADiscPlace(const QString& text) {
    return text.size() >= 2 && kDriveLetters.contains(text[0]) && text[1] == u':' &&
           (text.size() == 2 || text[2] == u'\\' || text[2] == u'/');
}

// The path on the disc of such a place: "\" for the drive, else what follows ":", each "/"
// read as "\".
inline QString pathOnDiscOf(const QString& text) {
    if (text.size() == 2)
        return QStringLiteral("\\");
    QString onDisc;
    for (const QChar c : text.mid(2))
        onDisc += c == u'/' ? QChar(u'\\') : c;
    return onDisc;
}

// The rule of a path of this machine: it begins with "/". Any other text that is no disc place
// names nothing ("x.txt", "./x.txt", "\\\\server\\share", "", " /x").
inline bool namesANativePath(const QString& text) {
    return text.startsWith(u'/');
}

// The first broken promise of the stored items' places, "" when they keep them all.
inline QString brokenSourcePlacePromise(const std::vector<job::ContentsRow>& rows) {
    job::JobSnapshot snapshot;
    std::vector<std::string> nativeItems;
    for (const job::ContentsRow& row : rows) {
        const QString& text = row.sourcePath;
        const std::optional<core::SourcePlace> place = core::sourcePlaceOf(text);
        if (place.has_value() != (namesADiscPlace(text) || namesANativePath(text)))
            return QStringLiteral("the source \"") + text +
                   (place ? QStringLiteral("\" read as the place ") + core::textOf(*place)
                          : QStringLiteral("\" read as no place"));
        const auto* disc = place ? std::get_if<core::DiscPlace>(&*place) : nullptr;
        if ((disc != nullptr) != namesADiscPlace(text))
            return QStringLiteral("the source ") + text +
                   (disc ? QStringLiteral(" read as a place on a disc")
                         : QStringLiteral(" not read as a place on a disc"));
        if (disc) {
            const QChar letter = kDriveLetters[kDriveLetters.indexOf(text[0]) % 26];
            const QString onDisc = pathOnDiscOf(text);
            if (disc->letter != letter || disc->pathOnDisc != onDisc ||
                core::textOf(*place) != letter + u':' + onDisc)
                return QStringLiteral("the source ") + text +
                       QStringLiteral(" read as the place ") + core::textOf(*place);
        } else if (place) {
            if (core::textOf(*place) != text)
                return QStringLiteral("the source ") + text + QStringLiteral(" read as ") +
                       core::textOf(*place);
            nativeItems.push_back(QFile::encodeName(text).toStdString());
        }
        snapshot.items.push_back({row.kind, row.nameOnDisc, text, place, row.includesSubfolders()});
    }
    const job::PlanJob plan = job::toPlanJob(snapshot);
    std::vector<std::string> planned;
    for (const job::PlanJobItem& item : plan.items)
        planned.push_back(item.sourcePath);
    if (planned != nativeItems)
        return QStringLiteral("the planner is given other items than the full paths of this "
                              "machine");
    return {};
}

// The first broken promise of the job file at `path`, "" when it keeps them all; `again` is
// where the job is written anew.
inline QString brokenJobFilePromise(const QString& path, const QString& again) {
    const job::JobFileRead read = job::JobFile::read(path, kJobSignature, kRefusedNameChars);
    if (read.status != job::JobFileStatus::Loaded)
        return {};
    const job::StoredJob& stored = read.job;
    if (stored.jobName.isEmpty())
        return QStringLiteral("an empty job name");
    for (const QChar c : stored.jobName)
        if (job::isRefusedNameCharacter(c, kRefusedNameChars))
            return QStringLiteral("a refused character in the job name ") + stored.jobName;
    if (stored.optionString.size() < job::kJobOptionStringMinimum)
        return QStringLiteral("a short option string ") + stored.optionString;
    if (stored.rows.size() > static_cast<std::size_t>(job::jobFileKind().maxRows - 1))
        return QStringLiteral("more items than a job holds");
    if (const QString broken = brokenSourcePlacePromise(stored.rows); !broken.isEmpty())
        return broken;

    job::JobOptions base;
    base.jobName = stored.jobName;
    base.includeFilter = stored.includeFilter;
    base.excludeFilter = stored.excludeFilter;
    const job::JobOptions options = job::decodeJobOptionString(stored.optionString, base);
    const QString encoded = job::encodeJobOptionString(options);
    if (encoded.size() != job::kJobOptionStringLength ||
        !std::all_of(encoded.begin(), encoded.end(), [](QChar c) { return c.isDigit(); }))
        return QStringLiteral("the options encode as ") + encoded;
    if (!(job::decodeJobOptionString(encoded, base) == options) ||
        job::encodeJobOptionString(job::decodeJobOptionString(encoded, base)) != encoded)
        return QStringLiteral("the option string ") + stored.optionString +
               QStringLiteral(" does not decode and encode to itself: ") + encoded;

    if (!job::JobFile::write(again, kJobSignature, options, stored.rows))
        return QStringLiteral("the job cannot be written again");
    const job::JobFileRead reread = job::JobFile::read(again, kJobSignature, kRefusedNameChars);
    if (reread.status != job::JobFileStatus::Loaded)
        return QStringLiteral("the job written again does not read");
    if (reread.job.jobName != job::cleanJobName(stored.jobName.trimmed(), kRefusedNameChars) ||
        reread.job.includeFilter != stored.includeFilter.trimmed() ||
        reread.job.excludeFilter != stored.excludeFilter.trimmed() ||
        reread.job.optionString != encoded || !sameRows(reread.job.rows, stored.rows))
        return QStringLiteral("the job written again reads back otherwise");
    return {};
}

} // namespace jobtest

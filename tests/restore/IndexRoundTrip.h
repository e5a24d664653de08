#pragma once
// Names through the backup's index writer and back through the restore's reader, checked the
// same way by the mutation tests and the libFuzzer target. A list of bytes becomes a tree of
// the names a source folder may hold (any bytes but "/" and NUL, not "." or "..", and what the
// index can carry: valid UTF-8 without "\", TAB, CR or LF); the index text the writer makes of
// it must be accepted by the reader as the restore page reads it, give every name back byte for
// byte (blanks and byte order marks included), and build a tree whose rows carry those names,
// read as the restore reads them, and the targets the names make.

#include "tests/restore/IndexAsRead.h"
#include "tests/restore/IndexPromises.h"

#include "job/plan/DiscPath.h"
#include "job/plan/IndexText.h"
#include "restore/IndexTable.h"
#include "restore/IndexTextParser.h"
#include "restore/RestoreTreeBuilder.h"

#include <QString>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace restoretest {

struct IndexedName {
    std::string path; // "\"-separated; a folder ends in "\"
    bool folder = false;
};

// The tree a list of bytes describes: pieces separated by NUL, each a step and a name. The
// step is the piece's first byte: a multiple of 3 opens a folder of that name, one more adds a
// file to the folder open now, two more closes that folder and adds the file beside it. Names
// a source folder could not hold, or that stand twice in their folder, are left out.
inline std::vector<IndexedName> namesOfInput(std::string_view input) {
    std::vector<IndexedName> names;
    std::vector<std::string> open; // the folders open, each path ending in "\"
    std::set<std::string> taken;   // paths in lower case
    std::size_t start = 0;
    while (start < input.size() && names.size() < 200) {
        std::size_t end = input.find('\0', start);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view piece = input.substr(start, end - start);
        start = end + 1;
        if (piece.size() < 2)
            continue;
        const int step = static_cast<unsigned char>(piece[0]) % 3;
        const std::string name(piece.substr(1));
        if (name == "." || name == ".." || name.find('/') != std::string::npos ||
            !job::discpath::isIndexableName(name))
            continue;
        if (step == 2 && !open.empty())
            open.pop_back();
        const std::string path = (open.empty() ? std::string() : open.back()) + name;
        std::string key = QString::fromStdString(path).toLower().toStdString();
        if (!taken.insert(key).second || !taken.insert(key + "\\").second)
            continue;
        if (step == 0 && open.size() < 20) {
            names.push_back({path + "\\", true});
            open.push_back(path + "\\");
        } else {
            names.push_back({path, false});
        }
    }
    return names;
}

// The name's text as the restore reads it from the index (indexFieldText): a byte order mark
// at its start is a character of it.
inline QString nameText(const IndexedName& name) {
    return restore::indexFieldText(
        QByteArrayView(name.path.data(), static_cast<qsizetype>(name.path.size())));
}

// The target a name makes: the target folder followed by its parts.
inline QString expectedTarget(const IndexedName& name) {
    QString target = kPromiseTarget + nameText(name);
    if (name.folder)
        target.chop(1);
    return target.replace(u'\\', u'/');
}

// The first way the round trip of `names` fails, "" when it keeps every promise. The text is
// read as the restore page reads an index (IndexAsRead.h).
inline QString brokenRoundTrip(const std::vector<IndexedName>& names) {
    std::string text;
    job::IndexHeaderRow header;
    header.jobName = "Photos";
    header.backupTime = 20091201103000;
    header.entries = static_cast<std::int32_t>(names.size());
    header.discCount = 1;
    job::indextext::appendHeaderLine(text, header);
    for (const IndexedName& name : names) {
        job::PlanRow row;
        row.name = name.path;
        row.type = name.folder ? job::PlanRowType::Folder : job::PlanRowType::File;
        row.flag = name.path.find('\\') < name.path.size() - 1 ? job::RowFlag::Nested
                                                               : job::RowFlag::TopLevel;
        row.size = name.folder ? 0 : 1234;
        row.modified = 20091130080100;
        row.disc = 1;
        job::indextext::appendRowLine(text, row);
    }
    IndexAsRead read{QString()}; // no installer among the names
    restore::IndexTextParser parser(read.target().appendLine);
    if (!parser.feed(text) || !parser.finish())
        return QStringLiteral("the restore refuses the index the backup wrote:\n") +
               QString::fromStdString(text);
    if (read.lines.size() != names.size() + 1)
        return QStringLiteral("the index reads back with %1 lines").arg(read.lines.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QByteArrayView name =
            restore::splitIndexLine(read.lines[i + 1]).fields[restore::kFieldName];
        if (name !=
            QByteArrayView(names[i].path.data(), static_cast<qsizetype>(names[i].path.size())))
            return QStringLiteral("the name \"%1\" reads back as \"%2\"")
                .arg(nameText(names[i]), restore::indexFieldText(name));
    }
    const restore::BuiltTree built = read.buildTree();
    if (built.rows.size() != names.size())
        return QStringLiteral("the tree holds %1 rows of %2 names")
            .arg(built.rows.size())
            .arg(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const restore::RestoreTreeRow& row = built.rows[i];
        const QString target = restore::restoreTargetPath(kPromiseTarget, row.pathOnDisc(), false);
        if (row.pathOnDisc() != nameText(names[i]) || target != expectedTarget(names[i]))
            return QStringLiteral("the name \"%1\" gets the row \"%2\" and the target \"%3\"")
                .arg(nameText(names[i]), row.pathOnDisc(), target);
    }
    const QString broken = brokenTreePromise(built);
    return broken.isEmpty() ? brokenNamePromise(built, read.lines) : broken;
}

} // namespace restoretest

// Bounded random mutation of settings files, the libFuzzer target's seeds: brackets, equals signs,
// quotes, comments, line ends, byte order marks and bytes that are not UTF-8 are changed at random,
// and each result is read, written and read again. Whatever the file holds, every key reads as a
// value of at most 511 characters (never half a character) or its default, a value that is set
// reads back as it was given without changing any other key, and the saved file reads back the
// same; never a crash (the sanitizers watch).

#include "core/settings/IniFile.h"
#include "core/testing/QtPrinters.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/FuzzSeeds.h"
#include "tests/support/MutationRounds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <vector>

namespace {

using core::IniFile;

struct Probe {
    const char* section;
    const char* key;
};

// Keys the files hold, the same keys spelled otherwise, and keys they do not hold.
const Probe kProbes[] = {
    {"Backup", "M3UPath"}, {"backup", "m3upath"}, {"Settings", "SplitSize"},
    {"Settings", "Title"}, {"Devices", "Drive1"}, {"Devices", "Drive2"},
    {"Missing", "Key"},    {"Backup", "Missing"}, {"Settings", "Long"},
};

// Values the writer must bring back as given: blanks and quotes the read rules would take off.
const char* const kValues[] = {"plain", " blanks around ", "\"quoted\"", "'",
                               "",      "日本語",          "a=b;[c]"};

bool sameKey(const Probe& a, const Probe& b) {
    return QString::fromUtf8(a.section).compare(QString::fromUtf8(b.section),
                                                Qt::CaseInsensitive) == 0 &&
           QString::fromUtf8(a.key).compare(QString::fromUtf8(b.key), Qt::CaseInsensitive) == 0;
}

std::vector<std::optional<QString>> valuesOf(const IniFile& ini) {
    std::vector<std::optional<QString>> values;
    for (const Probe& probe : kProbes)
        values.push_back(ini.value(QString::fromUtf8(probe.section), QString::fromUtf8(probe.key)));
    return values;
}

void expectReadRulesHold(const IniFile& ini) {
    EXPECT_FALSE(ini.readFailed());
    for (const Probe& probe : kProbes) {
        const QString section = QString::fromUtf8(probe.section);
        const QString key = QString::fromUtf8(probe.key);
        if (const auto value = ini.value(section, key)) {
            EXPECT_FALSE(value->contains(u'\n')) << value->toStdString();
        }
        const QString text = ini.readText(section, key, QStringLiteral("default"));
        EXPECT_FALSE(text.isEmpty());
        EXPECT_LE(text.size(), IniFile::kMaxValueLength);
        EXPECT_FALSE(text.back().isHighSurrogate()) << "half a character";
        (void)ini.readNumber(section, key, QStringLiteral("7"), 12);
        (void)ini.readYesNo(section, key, QStringLiteral("1"));
    }
}

// Reads, writes and reads again mutations of `base` (`iterations` in the normal run).
void runMutations(const QByteArray& base, int iterations, std::uint32_t seed) {
    testsupport::ByteMutator mutator(
        seed,
        {'[', ']', '=', ';', '"', '\'', ' ', '\t', '\r', '\n', '\0', '\xef', '\xbb', '\xff', '1'},
        {"[Backup]\n", "[settings]\r\n", "\xEF\xBB\xBF", "Drive2=", "=\"\"", "\"  \"",
         "SplitSize=99999999999\n", "-2147483649", "\r\r\n", "\n[", "\xC3\xA9", "\xF0\x9F\x98\x80",
         "Long=" + std::string(510, 'v') + "\xF0\x9F\x98\x80\n"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.dat"));
    const QString saved = dir.filePath(QStringLiteral("saved.dat"));
    const int rounds = testsupport::mutationRounds(iterations);
    for (int i = 0; i < rounds && !::testing::Test::HasFailure(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray bytes = QByteArray::fromStdString(mutator.mutate(base.toStdString()));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        IniFile ini = IniFile::load(path);
        expectReadRulesHold(ini);

        const Probe& changed = kProbes[mutator.pick(0, int(std::size(kProbes)) - 1)];
        const QString value =
            QString::fromUtf8(kValues[mutator.pick(0, int(std::size(kValues)) - 1)]);
        std::vector<std::optional<QString>> expected = valuesOf(ini);
        ASSERT_TRUE(ini.setValue(QString::fromUtf8(changed.section), QString::fromUtf8(changed.key),
                                 value));
        for (std::size_t p = 0; p < std::size(kProbes); ++p)
            if (sameKey(kProbes[p], changed))
                expected[p] = value;
        EXPECT_EQ(valuesOf(ini), expected) << bytes.toStdString();

        ASSERT_TRUE(ini.save(saved));
        const IniFile reread = IniFile::load(saved);
        EXPECT_EQ(valuesOf(reread), expected) << bytes.toStdString();
        expectReadRulesHold(reread);
    }
}

// The seeds end their lines with LF, CRLF, and CRLF after a byte order mark.
TEST(IniFileMutation, SeedsWithEveryLineEnd) {
    std::uint32_t seed = 20240721;
    for (const auto& [name, bytes] : testsupport::fuzzSeeds("core/fuzz/seeds/settings")) {
        SCOPED_TRACE(name);
        runMutations(QByteArray::fromStdString(bytes), 400, seed++);
    }
}

} // namespace

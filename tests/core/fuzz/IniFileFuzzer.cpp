// libFuzzer target of the settings-file reader, built only with -DSUITE_FUZZ=ON and clang: the
// input is a settings file. Whatever it holds, the keys read within the read rules, a value
// that is set reads back as given without changing another key, and the saved file reads back
// the same; anything else is a crash. Seeds are settings files (VORKAN2.dat, Mendloft.dat), or
// those of seeds/settings (every line end):
//   ini_file_fuzzer -max_len=20000 corpus tests/core/fuzz/seeds/settings

#include "tests/support/FuzzerOptions.h"

#include "tests/support/FuzzInput.h"

#include "core/settings/IniFile.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

using fuzzsupport::require;

using core::IniFile;

// Keys the seed holds, one spelled otherwise, and keys it does not hold.
const std::array<std::pair<QString, QString>, 5> kKeys = {{
    {QStringLiteral("Settings"), QStringLiteral("SplitSize")},
    {QStringLiteral("settings"), QStringLiteral("splitsize")},
    {QStringLiteral("Backup"), QStringLiteral("M3UPath")},
    {QStringLiteral("Devices"), QStringLiteral("Drive1")},
    {QStringLiteral("Missing"), QStringLiteral("Key")},
}};

std::array<std::optional<QString>, kKeys.size()> valuesOf(const IniFile& ini) {
    std::array<std::optional<QString>, kKeys.size()> values;
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        values[i] = ini.value(kKeys[i].first, kKeys[i].second);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::InputFile input;
    static const QString saved = fuzzsupport::memoryFolder().filePath(QStringLiteral("saved.dat"));
    IniFile ini = IniFile::load(input.hold(data, size));
    require(!ini.readFailed());
    for (const auto& [section, key] : kKeys) {
        const QString text = ini.readText(section, key, QStringLiteral("default"));
        require(!text.isEmpty() && text.size() <= IniFile::kMaxValueLength &&
                !text.back().isHighSurrogate());
        (void)ini.readNumber(section, key, QStringLiteral("7"), 12);
        (void)ini.readYesNo(section, key, QStringLiteral("1"));
    }
    // The value changed depends on the input, so that every key is written now and then.
    const std::size_t changed = size % kKeys.size();
    const QString value = QStringLiteral(" \"blanks and quotes\" ");
    auto expected = valuesOf(ini);
    require(ini.setValue(kKeys[changed].first, kKeys[changed].second, value));
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].first.compare(kKeys[changed].first, Qt::CaseInsensitive) == 0 &&
            kKeys[i].second.compare(kKeys[changed].second, Qt::CaseInsensitive) == 0)
            expected[i] = value;
    require(valuesOf(ini) == expected);
    require(ini.save(saved));
    require(valuesOf(IniFile::load(saved)) == expected);
    return 0;
}

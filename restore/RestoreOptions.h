#pragma once
// The restore options of the restore page ("Restore Options"), which the restore reads
// when it starts. They start as the restore kit's window defines them; the main program
// sets them from the default options whenever its restore page opens.

#include <QString>

#include <array>

namespace restore {

// The replace modes, in the order of their option buttons.
enum class ReplaceMode { ReplaceAll = 0, Ask = 1, ReplaceIfOlder = 2, SkipExisting = 3 };

struct RestoreOptions {
    ReplaceMode restoreMode = ReplaceMode::Ask;
    bool onlyRestoreFile = false; // files straight into the target folder, no subfolders
    bool skipSystem = true;       // existing system files are not replaced
    bool skipOpen = true;         // existing files in use are not replaced

    bool operator==(const RestoreOptions&) const = default;
};

inline const QString kRestoreOptionsCaption = QStringLiteral("Restore Options");
inline const std::array<QString, 4> kReplaceModeCaptions{
    QStringLiteral("Replace ALL"), QStringLiteral("Ask before replacing existing file"),
    QStringLiteral("Replace existing file if date is older "),
    QStringLiteral("Skip existing file")};
inline const QString kOnlyRestoreFileCaption =
    QStringLiteral("Only restore file (without any subfolder being created)");
inline const QString kSkipSystemCaption = QStringLiteral("Skip system file");
inline const QString kSkipOpenCaption = QStringLiteral("Skip opened file");

// The caption of a replace mode's option button (the action summary quotes it).
inline QString replaceModeCaption(ReplaceMode mode) {
    return kReplaceModeCaptions[static_cast<std::size_t>(mode)];
}

} // namespace restore

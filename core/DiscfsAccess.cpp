/*
 * Answers the DiscAccess look-ups from the drive volumes. Each call first turns the letter into an
 * opened volume through volume(), then reads the volume's label, its file system or one entry's
 * stat. installDiscAccess puts a DiscfsAccess over the system's drive-letter map into the helper
 * hosts.
 */
#include "DiscfsAccess.h"

#include "core/HelperHosts.h"
#include "engine/emulator/Emulator.h"

#include <QFileInfo>

namespace core {

std::shared_ptr<discfs::IsoVolume> DiscfsAccess::volume(QChar letter) {
    // A letter beyond ASCII cannot be narrowed to a char, so it names no drive.
    if (letter.unicode() > 0x7F)
        return nullptr;
    auto opened = volumes_.volume(static_cast<char>(letter.unicode()));
    return opened ? *opened : nullptr;
}

std::optional<VolumeInfo> DiscfsAccess::volumeInfo(QChar letter) {
    const auto disc = volume(letter);
    if (!disc)
        return std::nullopt;
    return VolumeInfo{QString::fromStdString(disc->label()),
                      QString::fromStdString(disc->fileSystemName())};
}

std::optional<DiscEntry> DiscfsAccess::entry(QChar letter, const QString& pathOnDisc) {
    const auto disc = volume(letter);
    if (!disc)
        return std::nullopt;
    const auto found = disc->stat(pathOnDisc.toStdString());
    if (!found)
        return std::nullopt;
    return DiscEntry{found->isFolder, static_cast<std::int64_t>(found->size)};
}

void installDiscAccess() {
    // Starts from the installed hosts, so every member other than discs keeps its value.
    HelperHosts hosts = helperHosts();
    hosts.discs = std::make_shared<DiscfsAccess>(discfs::DriveLetterMap::ofSystem());
    installHelperHosts(std::move(hosts));
}

void UseUsersEmulatedRecorders() {
    // A value already set in the environment is left alone.
    if (qEnvironmentVariableIsSet(emu::kEmulatorEnvironmentVariable))
        return;
    const auto folder = emu::Emulator::userFolder();
    if (folder && QFileInfo(QString::fromStdString(folder->string())).isDir())
        qputenv(emu::kEmulatorEnvironmentVariable, QByteArray::fromStdString(folder->string()));
}

} // namespace core

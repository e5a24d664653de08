#pragma once
// Discs in drives for tests: volumes, entries and file contents set up by the test, looked
// up by letter and by the very path they were added under, letter case and trailing dots
// included, as the disc reader finds the names of a disc with Joliet names.

#include "core/discs/DiscAccess.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

namespace core {

class FakeDiscAccess final : public DiscAccess {
public:
    // Puts a readable disc with this volume into the drive.
    void insertDisc(QChar letter, VolumeInfo volume);
    // Adds an entry to the disc in the drive ("\folder\file").
    void addEntry(QChar letter, const QString& pathOnDisc, DiscEntry entry);
    // Adds a file with its bytes (its size is theirs).
    void addFile(QChar letter, const QString& pathOnDisc, const QByteArray& content,
                 std::int64_t modifiedUtc = 0);
    // Takes the disc out of the drive.
    void ejectDisc(QChar letter);
    // From now on, reads of the file fail from byte `offset` on.
    void failReadsFrom(QChar letter, const QString& pathOnDisc, std::int64_t offset);

    std::optional<VolumeInfo> volumeInfo(QChar letter) override;
    std::optional<DiscEntry> entry(QChar letter, const QString& pathOnDisc) override;
    std::optional<std::vector<NamedDiscEntry>> list(QChar letter,
                                                    const QString& folderOnDisc) override;
    std::optional<std::size_t> read(QChar letter, const QString& pathOnDisc, std::int64_t offset,
                                    std::span<char> out) override;
    // Its reads are this fake's reads by path, so an eject or a failure set up later counts.
    std::unique_ptr<DiscFile> open(QChar letter, const QString& pathOnDisc) override;
    // Counted per drive letter (upper case).
    void forgetVolume(QChar letter) override { ++forgotten[letter.toUpper()]; }

    QHash<QChar, int> forgotten;

private:
    struct File {
        QString path; // as added
        DiscEntry entry;
        QByteArray content;
        std::int64_t failFrom = -1;
    };
    struct Disc {
        VolumeInfo volume;
        QHash<QString, File> entries; // by path
        QStringList order;            // paths in the order they were added
    };
    Disc* disc(QChar letter);

    QHash<QChar, Disc> discs_;
};

} // namespace core

#pragma once
// Discs in drives for tests: volumes and entries set up by the test, looked up by
// letter and case-insensitive path like the disc reader.

#include "core/DiscAccess.h"

#include <QHash>

namespace core {

class FakeDiscAccess final : public DiscAccess {
public:
    // Puts a readable disc with this volume into the drive.
    void insertDisc(QChar letter, VolumeInfo volume);
    // Adds an entry to the disc in the drive ("\folder\file").
    void addEntry(QChar letter, const QString& pathOnDisc, DiscEntry entry);

    std::optional<VolumeInfo> volumeInfo(QChar letter) override;
    std::optional<DiscEntry> entry(QChar letter, const QString& pathOnDisc) override;
    // Counted per drive letter.
    void forgetVolume(QChar letter) override { ++forgotten[letter]; }

    QHash<QChar, int> forgotten;

private:
    struct Disc {
        VolumeInfo volume;
        QHash<QString, DiscEntry> entries; // by folded path
    };
    QHash<QChar, Disc> discs_;
};

} // namespace core

/*
 * Walks the letters C to Z through a mount-identifier lookup. It keeps those whose identifier
 * mentions CDROM and that the engine selects as a burner, and names each from its identifier: the
 * part between the first two '#', without field markers, and without its last word when a vendor
 * field is present.
 */
#include "drives/RecorderList.h"

#include "discfs/DriveLetterMap.h"
#include "drives/Engine.h"

#include <memory>

namespace drives {

namespace {

constexpr const char* kRecorderLetters = "CDEFGHIJKLMNOPQRSTUVWXYZ";

// Blanks at both ends go; other white space is part of the text.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

MountIdLookup systemMountIds() {
    // Shared so every copy of the returned lookup uses this one reading of the map.
    auto map = std::make_shared<discfs::DriveLetterMap>(discfs::DriveLetterMap::ofSystem());
    return [map](char letter) {
        return map->mountIdFor(letter);
    };
}

core::RecorderSet enumerateRecorders(Engine& engine, const MountIdLookup& mountIdOf) {
    core::RecorderSet found;
    for (const char* letter = kRecorderLetters; *letter != 0; ++letter) {
        // The identifier's bytes as characters, as the registry's low bytes were taken.
        const QString mountId = QString::fromLatin1(mountIdOf(*letter));
        // The CDROM test ignores case.
        if (mountId.isEmpty() || !mountId.toUpper().contains(QStringLiteral("CDROM")))
            continue;
        if (engine.selectDeviceByLetter(static_cast<unsigned char>(*letter)) == 0 ||
            engine.deviceIsBurner() == 0)
            continue;
        engine.unlockMedium();
        found.add({QChar::fromLatin1(*letter), deviceNameFromMountId(mountId)});
    }
    return found;
}

// E.g. "SCSI#CdRom&Ven_ABC&Prod_DVD_RW&Rev_1.0#4&1#x" keeps "CDROM&VEN_ABC&PROD_DVD_RW&REV_1.0".
// Markers become blanks: "  ABC  DVD RW  1.0". Trimmed and collapsed, this gives "ABC DVD RW 1.0",
// and the vendor field drops the last word: "ABC DVD RW".
QString deviceNameFromMountId(const QString& mountId) {
    QString text = mountId.toUpper();
    const qsizetype firstHash = text.indexOf(u'#');
    if (firstHash >= 0) {
        text = text.mid(firstHash + 1);
        const qsizetype nextHash = text.indexOf(u'#');
        if (nextHash >= 0)
            text = text.left(nextHash);
    }
    text.remove(QStringLiteral("CDROM"));
    const bool hasVendor = text.contains(QStringLiteral("VEN_"));
    for (const char* marker : {"VEN_", "PROD_", "REV_", "&"})
        text.replace(QLatin1String(marker), QStringLiteral(" "));
    text.replace(u'_', u' ');
    text = trimBlanks(text);
    // Each pass halves every run of blanks, so runs of up to eight become one; longer runs keep
    // more than one.
    for (int pass = 0; pass < 3; ++pass)
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return hasVendor ? dropLastWord(text) : text;
}

QString dropLastWord(const QString& text) {
    QString cut = text;
    const qsizetype nul = cut.indexOf(QChar(u'\0'));
    if (nul >= 0)
        cut = trimBlanks(cut.left(nul));
    for (qsizetype i = cut.size() - 1; i >= 1; --i)
        if (cut[i] == u' ')
            return cut.left(i);
    return cut;
}

} // namespace drives

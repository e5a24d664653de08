#pragma once
// What isoinfo, an independent reader, finds on an ISO 9660 disc image.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace testsupport {

// The volume label of the image's primary descriptor (upper case there).
inline QString isoVolumeId(const QString& image) {
    QProcess isoinfo;
    isoinfo.start(QStringLiteral("isoinfo"), {QStringLiteral("-d"), QStringLiteral("-i"), image});
    isoinfo.waitForFinished(30'000);
    for (const QString& line : QString::fromLatin1(isoinfo.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Volume id: ")))
            return line.mid(11).trimmed();
    return {};
}

// Every path on the image under its Joliet names, without the leading "/"; isoinfo reads paths
// of any length. `sessionStart`: the sector where the session to read begins.
inline QStringList isoJolietPaths(const QString& image, std::uint32_t sessionStart = 0) {
    QProcess isoinfo;
    QStringList arguments{QStringLiteral("-J"), QStringLiteral("-f"), QStringLiteral("-i"), image};
    if (sessionStart != 0)
        arguments << QStringLiteral("-T") << QString::number(sessionStart);
    isoinfo.start(QStringLiteral("isoinfo"), arguments);
    isoinfo.waitForFinished(120'000);
    QStringList paths;
    for (const QString& line : QString::fromUtf8(isoinfo.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(u'/'))
            paths << line.mid(1);
    return paths;
}

} // namespace testsupport

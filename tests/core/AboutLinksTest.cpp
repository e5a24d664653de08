// The about box's links: only a web address or a plain mail address opens anything.

#include "core/settings/AboutLinks.h"
#include "core/settings/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Only http and https with a host are accepted: spaces around the text are trimmed, scheme and
// host come back in lower case, and every other scheme, a bare path, a scheme with no host, or
// empty text gives an empty URL.
TEST(AboutLinks, OnlyWebAddressesWithAHostOpenAsWebPages) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.hoardwell.example/", "https://www.hoardwell.example/"},
        {"http://hoardwell.example/help?page=2", "http://hoardwell.example/help?page=2"},
        {"  https://hoardwell.example  ", "https://hoardwell.example"},
        {"HTTPS://Hoardwell.Example/", "https://hoardwell.example/"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"/usr/bin/xterm", ""},
        {"xterm", ""},
        {"ftp://hoardwell.example/", ""},
        {"smb://server/share", ""},
        {"https://", ""},
        {"https:///path", ""},
        {"", ""},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(core::webSiteUrl(QString::fromUtf8(address)).toString(),
                  QString::fromUtf8(expected))
            << address;
}

// Only a bare address becomes a mail link: query characters, a second address, a space, a mail
// prefix already there, a percent escape, a host without a dot, a host starting with a hyphen or
// an empty local part all give an empty URL.
TEST(AboutLinks, OnlyAPlainAddressBecomesAMailLink) {
    const std::pair<const char*, const char*> cases[] = {
        {"support@hoardwell.example", "mailto:support@hoardwell.example"},
        {"first.last+disc@mail-host.example.org", "mailto:first.last+disc@mail-host.example.org"},
        {"support@hoardwell.example?attach=/home/user/.ssh/id_rsa", ""},
        {"support@hoardwell.example&body=x", ""},
        {"a@hoardwell.example,b@elsewhere.example", ""},
        {"a b@hoardwell.example", ""},
        {"mailto:support@hoardwell.example", ""},
        {"%3Fattach@hoardwell.example", ""},
        {"support@localhost", ""},
        {"support@-host.example", ""},
        {"@hoardwell.example", ""},
        {"support", ""},
        {"", ""},
    };
    for (const auto& [address, expected] : cases)
        EXPECT_EQ(core::supportMailUrl(QString::fromUtf8(address)).toString(),
                  QString::fromUtf8(expected))
            << address;
}

TEST(AboutLinks, TheAddressesAreSettingsWithDefaults) {
    // The folder and everything in it go away when the test ends.
    QTemporaryDir folder;
    // The file does not exist yet, so the first read must fall back to the defaults.
    const QString file = folder.filePath(QStringLiteral("VORKAN2.dat"));
    core::AboutAddresses addresses = core::readAboutAddresses(file);
    EXPECT_EQ(addresses.webSite, QStringLiteral("https://www.hoardwell.example/"));
    EXPECT_EQ(addresses.supportMail, QStringLiteral("support@hoardwell.example"));

    core::IniFile ini = core::IniFile::load(file);
    // Both addresses sit in the About section; the web site is written with spaces round it to
    // show they are trimmed on reading.
    ini.setValue(QStringLiteral("About"), QStringLiteral("WebSite"),
                 QStringLiteral(" https://discs.example.net/ "));
    ini.setValue(QStringLiteral("About"), QStringLiteral("SupportMail"),
                 QStringLiteral("help@discs.example.net"));
    // The second read goes through the saved file, not the IniFile in memory.
    ASSERT_TRUE(ini.save(file));
    addresses = core::readAboutAddresses(file);
    EXPECT_EQ(addresses.webSite, QStringLiteral("https://discs.example.net/"));
    EXPECT_EQ(addresses.supportMail, QStringLiteral("help@discs.example.net"));
}

} // namespace

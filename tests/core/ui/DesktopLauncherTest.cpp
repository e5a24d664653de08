// Help pages, links and folders opened through xdg-open: when it gives up (no browser or
// handler is set up), the user is told what could not be opened.

#include "core/ui/DesktopLauncher.h"
#include "core/testing/ScopedEnvironment.h"
#include "core/testing/ScriptedMessagePrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A folder on PATH whose xdg-open ends with `status` (3: no program to open the URL).
struct FakeOpener {
    explicit FakeOpener(int status) {
        QFile file(dir.filePath(QStringLiteral("xdg-open")));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("#!/bin/sh\nexit ") + QByteArray::number(status) + '\n');
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir dir;
    core::ScopedEnvironment path{"PATH", dir.path().toUtf8()};
};

TEST(DesktopLauncher, TellsWhatCouldNotBeOpenedWhenXdgOpenGivesUp) {
    const QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("Contents.htm"));
    const std::pair<QUrl, QString> cases[] = {
        {QUrl(QStringLiteral("https://example.org/support")),
         QStringLiteral("Unable to open the web page https://example.org/support: no web "
                        "browser is set up.")},
        {QUrl(QStringLiteral("mailto:help@example.org")),
         QStringLiteral("Unable to write to help@example.org: no mail program is set up.")},
        {QUrl::fromLocalFile(page),
         QStringLiteral("Unable to open \"%1\": no program to show it is set up.").arg(page)},
        {QUrl::fromLocalFile(folder.path()), QStringLiteral("Unable to open the file manager.")},
    };
    for (const auto& [url, text] : cases) {
        core::ScriptedMessagePrompt prompt;
        core::DesktopLauncher launcher(prompt);
        {
            const FakeOpener opener(3);
            EXPECT_TRUE(launcher.openUrl(url)); // xdg-open started
            ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.requests().empty(); }, 5000));
        }
        EXPECT_EQ(prompt.requests()[0].text, text);
        EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Error"));
    }

    core::ScriptedMessagePrompt prompt;
    core::DesktopLauncher launcher(prompt);
    const FakeOpener opener(0);
    EXPECT_TRUE(launcher.openUrl(QUrl(QStringLiteral("https://example.org/"))));
    QTest::qWait(300);
    EXPECT_TRUE(prompt.requests().empty());
}

} // namespace

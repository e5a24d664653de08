/*
 * Checks the help and icon resources in CORE_RESOURCE_DIR: every topic from helpTopics has an .htm
 * page with a title, a heading and more than 600 characters of text, every link in a page names an
 * existing file in the help folder, and both icons are there.
 */
#include "core/program/ProgramPaths.h"
#include "core/system/HelpTopics.h"
#include "core/testing/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The resources as the build places them beside the executables.
const QString kResources = QStringLiteral(CORE_RESOURCE_DIR);

// Gives an empty string when the page cannot be opened, so a missing page fails the non-empty
// check below with its topic named.
QString readPage(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(HelpPages, EveryTopicHasAPageWithContent) {
    // The folder must come back unchanged from resolveResourceFolder before pages are looked up in
    // it.
    EXPECT_EQ(core::resolveResourceFolder(kResources), kResources);
    for (const QString& topic : core::helpTopics()) {
        const QString page =
            readPage(kResources + QStringLiteral("/help/") + topic + QStringLiteral(".htm"));
        ASSERT_FALSE(page.isEmpty()) << topic.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<title>"))) << topic.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<h1>"))) << topic.toStdString();
        // Removes everything from '<' to the next '>', and simplified collapses whitespace, so
        // only visible words count toward the 600.
        const QString text = QString(page).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        EXPECT_GT(text.simplified().size(), 600) << topic.toStdString() << " says too little";
    }
}

TEST(HelpPages, LinksBetweenPagesLeadToPages) {
    // Group 1 stops at '#' or a quote, so "a.htm#x" is checked as a.htm; a bare "#x" link does not
    // match, because the group needs at least one character.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)(#[^\"]*)?\""));
    for (const QString& topic : core::helpTopics()) {
        const QString page =
            readPage(kResources + QStringLiteral("/help/") + topic + QStringLiteral(".htm"));
        for (auto match = link.globalMatch(page); match.hasNext();) {
            // Percent-decoded so that "my%20page.htm" is looked up as "my page.htm".
            const QString target = QUrl::fromPercentEncoding(match.next().captured(1).toUtf8());
            EXPECT_TRUE(QFileInfo(kResources + QStringLiteral("/help/") + target).isFile())
                << topic.toStdString() << " links to " << target.toStdString();
        }
    }
}

TEST(HelpPages, IconsOfTheProgramAndTheJobFilesAreShipped) {
    for (const char* icon : {"vorkan2.svg", "application-x-hoardwell2dvd-job.svg"})
        EXPECT_TRUE(
            QFileInfo(kResources + QStringLiteral("/icons/") + QString::fromLatin1(icon)).isFile())
            << icon;
}

} // namespace

/*
 * Runs the emulator's control tool as a process of its own and reads what it prints:
 * runEmulatorTool is the one place that starts the tool and turns a timeout, crash or nonzero exit
 * into a test failure, while shelvedBackupDisc and shelvedNames pick shelf names out of its
 * output.
 */
#include "EmulatorToolRun.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace roadtest {

QString runEmulatorTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(EMULATOR_TOOL), arguments);
    // Waits up to two minutes; a tool still running then counts as failed, yet its output so far
    // is still returned.
    const bool finished = tool.waitForFinished(120'000);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        << "discwright-emulator " << arguments.join(u' ').toStdString() << ": "
        << tool.readAllStandardError().toStdString();
    return out;
}

QString shelvedBackupDisc(int disc) {
    // Anchored at a line's start and followed by a space, so "Backup #1" never matches a line of
    // "Backup #12"; the optional number in parentheses tells apart discs that share a label and
    // time.
    const QRegularExpression line(
        QStringLiteral("^(Backup #%1 \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d( \\(\\d+\\))?) - ")
            .arg(disc),
        QRegularExpression::MultilineOption);
    const QString listed = runEmulatorTool({QStringLiteral("discs")});
    QStringList names;
    for (const QRegularExpressionMatch& match : line.globalMatch(listed))
        names << match.captured(1);
    EXPECT_EQ(names.size(), 1) << "disc " << disc << " on the shelf:\n" << listed.toStdString();
    return names.size() == 1 ? names[0] : QString();
}

QStringList shelvedNames(const QString& toolOutput) {
    static const QRegularExpression shelved(QStringLiteral("onto the shelf as \"([^\"]+)\""));
    QStringList names;
    for (const QRegularExpressionMatch& match : shelved.globalMatch(toolOutput))
        names << match.captured(1);
    return names;
}

} // namespace roadtest

#pragma once
// The program's help: HTML pages, one per topic, shipped in the resource folder's
// "help" folder and opened in the desktop's browser.

#include <QString>
#include <QStringList>

namespace core {

class ProgramContext;
class Launcher;

inline const QString kHelpContents = QStringLiteral("Contents");
inline const QString kHelpStartPage = QStringLiteral("Start Page");
inline const QString kHelpBackupWindow = QStringLiteral("Backup Window");
inline const QString kHelpRestoreWindow = QStringLiteral("Restore Window");
inline const QString kHelpEraseDisc = QStringLiteral("Erase Rewritable Disc");
inline const QString kHelpSplitAndSpan = QStringLiteral("Split-and-Span");
inline const QString kHelpFolderOptions = QStringLiteral("Folder options");
inline const QString kHelpDefaultOptions = QStringLiteral("Default Options");
inline const QString kHelpDeviceMode = QStringLiteral("Device Mode");
inline const QString kHelpItemSelector = QStringLiteral("Backup Item Selector Window");

// Every topic the program opens.
const QStringList& helpTopics();

// When the help (the context's help file, its contents page) exists, opens the page of the
// topic; nothing happens when the help or the topic's page is missing.
void showHelpTopic(const ProgramContext& context, const QString& topic, Launcher& launcher);

} // namespace core

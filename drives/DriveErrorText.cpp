#include "drives/DriveErrorText.h"

#include "drives/Engine.h"

namespace drives {

namespace {

// The engine's message of an error by its number. Reading the message from the engine would
// take a further pending error, so the texts are kept here.
QString engineMessage(int number) {
    switch (number) {
    case 1:
        return QStringLiteral("Data not prepared ");
    case 2:
        return QStringLiteral("Error opening file");
    case 3:
        return QStringLiteral("Error creating file");
    case 4:
        return QStringLiteral("Aborted by user");
    case kImportLeftOutError:
        return QStringLiteral("Damaged entry left out of the imported session");
    default:
        return QStringLiteral("Hardware Error %1").arg(number);
    }
}

} // namespace

QString driveErrorText(Engine& engine) {
    return driveErrorTextOf(engine.getErrorNumber());
}

QString driveErrorTextOf(int number) {
    switch (number) {
    case 0:
        return QStringLiteral("Disc may be damaged/corrupted.");
    case 1032: // sense 04h/08h
        return QStringLiteral("Drive function failed.");
    case 9216: // sense 24h/00h
        return QStringLiteral("Invalid field in disc block.");
    case 14848: // sense 3Ah/00h
        return QStringLiteral("Disc writing failed.");
    default:
        break;
    }
    QString text = engineMessage(number).toLower() + u'.';
    if (text.size() > 2)
        text[0] = text[0].toUpper();
    return text;
}

} // namespace drives

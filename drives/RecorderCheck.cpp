#include "drives/RecorderCheck.h"

#include "core/AppState.h"
#include "core/BusyPointer.h"
#include "core/MessagePrompt.h"
#include "drives/Engine.h"
#include "drives/EngineCodes.h"
#include "drives/Recorders.h"

namespace drives {

namespace {

bool writesDvd(Engine& engine, int discType) {
    if (discType != 1)
        return engine.deviceCan(capability::kWriteDvdPlusRDl) != 0;
    bool any = false;
    for (int code = capability::kWriteDvdRam; code <= capability::kWriteDvdPlusRDl; ++code)
        any = engine.deviceCan(code) != 0 || any; // every capability is asked
    return any;
}

} // namespace

bool CheckDrivesForDiscType(core::AppState& state, Recorders& recorders,
                            core::MessagePrompt& prompt, core::BusyPointer* busy, int discType) {
    const QString& letters = state.DeviceLetters;
    if (letters.isEmpty())
        return false;

    bool ok = true;
    QString incapable;
    {
        core::BusyPointerScope pointer(busy);
        recorders.InitializeEngine();
        state.RecorderCount = 0;
        state.RecorderCount = recorders.EnumerateRecorders(state.DriveList);

        QString found;
        for (int i = 1; i <= state.RecorderCount; ++i)
            found += state.DriveList[static_cast<std::size_t>(i)].left(1);
        if (state.RecorderCount == 0)
            ok = false;
        for (qsizetype i = 0; ok && i + 1 < letters.size(); i += 2)
            ok = found.contains(letters[i]);

        if (discType > 0 && ok) {
            for (qsizetype i = 0; i + 1 < letters.size(); i += 2) {
                const QChar letter = letters[i];
                if (recorders.engine().selectDeviceByLetter(letter.unicode()) == 0)
                    continue;
                if (!writesDvd(recorders.engine(), discType)) {
                    incapable += letter + QStringLiteral(":");
                    ok = false;
                }
            }
        }
    }

    if (!incapable.isEmpty() && !state.gate.modalDialogOpen) {
        const QString discName =
            discType == 1 ? QStringLiteral("DVD 4.7GB") : QStringLiteral("DVD+R DL");
        prompt.ask({QStringLiteral("Current drive (") + incapable +
                        QStringLiteral(") is not capable of recording data to ") + discName +
                        QStringLiteral(".\nPlease change device setting or change the disc type."),
                    core::kTitleError, core::MessageButtons::Ok, core::MessageIcon::Exclamation});
    }
    return ok;
}

} // namespace drives

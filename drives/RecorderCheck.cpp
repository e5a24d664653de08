/*
 * Confirms that every configured recorder appears in a fresh engine scan and, for DVD disc types,
 * that each one the engine selects can write that DVD. Drives that cannot are reported only after
 * the busy pointer is gone.
 */
#include "drives/RecorderCheck.h"

#include "core/program/RecorderSet.h"
#include "core/program/UiGate.h"
#include "core/system/BusyPointer.h"
#include "core/system/MessagePrompt.h"
#include "drives/Engine.h"
#include "drives/EngineCodes.h"
#include "drives/Recorders.h"

namespace drives {

namespace {

// Asks the engine's currently selected device. Type 1 passes if any capability code from
// kWriteDvdRam to kWriteDvdPlusRDl answers; any other type needs kWriteDvdPlusRDl itself.
bool writesDvd(Engine& engine, int discType) {
    if (discType != 1)
        return engine.deviceCan(capability::kWriteDvdPlusRDl) != 0;
    bool any = false;
    for (int code = capability::kWriteDvdRam; code <= capability::kWriteDvdPlusRDl; ++code)
        any = engine.deviceCan(code) != 0 || any; // every capability is asked
    return any;
}

} // namespace

bool checkDrivesForDiscType(const core::UiGate& gate, core::RecorderSets& recorderSets,
                            Recorders& recorders, core::MessagePrompt& prompt,
                            core::BusyPointer* busy, int discType) {
    const core::RecorderSet& configured = recorderSets.inUse;
    if (configured.isEmpty())
        return false;

    bool ok = true;
    QString incapable;
    {
        core::BusyPointerScope pointer(busy);
        recorders.initializeEngine();
        // The new scan is kept even when the check then fails.
        recorderSets.scanned = recorders.enumerateRecorders();
        const core::RecorderSet& found = recorderSets.scanned;
        // E.g. configured {E}: found {D, E} passes; found {D} or nothing fails, and the DVD loop
        // is skipped.
        ok = !found.isEmpty() && found.containsAll(configured);

        if (discType > 0 && ok) {
            for (const core::Recorder& recorder : configured) {
                // A drive the engine cannot select is skipped, so it neither fails the check nor
                // appears in the message.
                if (recorders.engine().selectDeviceByLetter(recorder.letter.unicode()) == 0)
                    continue;
                if (!writesDvd(recorders.engine(), discType)) {
                    incapable += recorder.drive();
                    ok = false;
                }
            }
        }
    }

    // With a modal dialog open the message is dropped, but the result is still false.
    if (!incapable.isEmpty() && !gate.modalDialogOpen) {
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

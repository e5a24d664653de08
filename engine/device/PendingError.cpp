/*
 * Builds the engine's error messages and hands out its single pending error, giving the engine's
 * own error priority over the device's. Taking an error reads it and clears it. The device error
 * is consulted only when the engine has none, so a pending device error stays for a later call.
 */
#include "PendingError.h"

#include "base/Utf.h"

namespace dw {

namespace {
constexpr std::size_t kPathBytes = 255; // the message buffer gives the path 256 bytes
}

std::string errorMessage(int number, std::string_view path) {
    const std::string shown(base::cutUtf8(path, kPathBytes));
    switch (number) {
    case engine_error::kNone:
        return "Unknown/No Error!";
    case engine_error::kNotPrepared:
        return "Data not prepared ";
    case engine_error::kCannotOpenFile:
        // An empty path drops the quoted part of the message.
        return shown.empty() ? "Error opening file" : "Error opening file \"" + shown + "\"";
    case engine_error::kCannotCreateFile:
        return shown.empty() ? "Error creating file" : "Error creating file \"" + shown + "\"";
    case engine_error::kAborted:
        return "Aborted by user";
    default:
        // Every other number, device errors included, reads like "Hardware Error 5".
        return "Hardware Error " + std::to_string(number);
    }
}

namespace {

EngineError::Taken takeError(EngineError& engineError, DriveDevice& device) {
    EngineError::Taken taken = engineError.take();
    // Only reached when the engine error is 0, so the device error is taken and cleared only in
    // that case.
    if (taken.number == engine_error::kNone)
        taken.number = device.takeDeviceError();
    return taken;
}

} // namespace

int takeErrorNumber(EngineError& engineError, DriveDevice& device) {
    return takeError(engineError, device).number;
}

std::string takeErrorMessage(EngineError& engineError, DriveDevice& device) {
    const EngineError::Taken taken = takeError(engineError, device);
    return errorMessage(taken.number, taken.path);
}

void clearErrorsForOperation(EngineError& engineError, DriveDevice& device) {
    engineError.clear();
    device.resetErrorState();
}

} // namespace dw

// Exports of the pending error, of source-file errors during a burn and of the verification
// after writing.

#include "engine/api/ArgumentKinds.h"
#include "engine/api/EngineInstance.h"
#include "engine/include/discwright.h"

#include <utility>

using dw::api::asFlag;
using dw::api::lowByte;

namespace {

auto& image() {
    return dw::api::engine().image();
}

} // namespace

extern "C" {

// The error exports go through the engine and are never guarded, so a caller can read why an
// operation failed while another one runs.
int32_t do_GetErrorNumber(void) {
    return dw::api::engine().takeErrorNumber();
}

const char* do_GetErrorString(void) {
    return dw::api::engine().takeErrorString();
}

// The image options here go through asFlag and are not refused while an operation runs.
int32_t do_SetSkipFileOnError(int32_t on) {
    return image().setSkipFileOnError(asFlag(on));
}

int32_t do_GetSkipFileOnError(void) {
    return image().skipFileOnError();
}

const char* do_GetFileError_Path(void) {
    return image().fileErrorPath();
}

int32_t do_SetFileError_Skip(int32_t skip) {
    return image().setFileErrorSkip(asFlag(skip));
}

int32_t do_GetFileError_Skip(void) {
    return image().fileErrorSkip();
}

int32_t do_SetDataVerification(int32_t mode) {
    return image().setDataVerification(mode);
}

int32_t do_GetDataVerification(void) {
    // Only the low byte of the stored verification mode is answered.
    return lowByte(image().dataVerification());
}

int32_t do_SetDataVerificationEvents(VerifyStartCallback start, VerifyFileCallback file,
                                     VerifyEndCallback end, int32_t userData,
                                     const char* verifyLogPath) {
    // A null log path becomes an empty string, so the stored events always carry a string. The
    // three callbacks and the user value are passed on as given.
    dw::VerificationEvents events{start, file, end, userData, verifyLogPath ? verifyLogPath : ""};
    image().setVerificationEvents(std::move(events));
    // Always 0, whatever the image does with the events.
    return 0;
}

const char* do_GetFileVerify_SourcePath(void) {
    return image().verifySourcePath();
}

// The engine's own form gives the source path here as well.
const char* do_GetFileVerify_TargetPath(void) {
    return image().verifyTargetPath();
}

} // extern "C"

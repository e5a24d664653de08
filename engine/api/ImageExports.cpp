// Exports of the image options, of planning, writing and erasing, and of the engine's state.

#include "engine/api/ArgumentKinds.h"
#include "engine/api/EngineInstance.h"
#include "engine/include/discwright.h"
#include "engine/object/EngineVersion.h"

using dw::api::asFlag;
using dw::api::wideText;

namespace {

auto& image() {
    return dw::api::engine().image();
}

} // namespace

extern "C" {

// The version text comes from engineVersionText, not from the engine object.
const char* do_GetVersion(void) {
    return dw::engineVersionText();
}

// The state is read straight from the engine and is never refused.
int32_t do_GetState(void) {
    return dw::api::engine().state();
}

int32_t do_SetJolietFS(int32_t on) {
    return image().setJoliet(asFlag(on));
}

int32_t do_GetJolietFS(void) {
    return image().joliet();
}

int32_t do_SetUDFBridge(int32_t on) {
    return image().setUdfBridge(asFlag(on));
}

int32_t do_GetUDFBridge(void) {
    return image().udfBridge();
}

// A null id clears the volume ID rather than being passed to set.
void do_SetVolumeID(const char* id) {
    if (id)
        image().volumeId().set(id);
    else
        image().volumeId().clear();
}

// The wide form is converted with wideText; a null id clears, as in the narrow form.
void do_SetVolumeIDW(const char16_t* id) {
    if (id)
        image().volumeId().setWide(wideText(id));
    else
        image().volumeId().clear();
}

// Answers whatever copyNarrow returns for `dest`.
char* do_GetVolumeID(char* dest) {
    return image().volumeId().copyNarrow(dest);
}

int32_t do_SetBootImage(const char* path) {
    return image().setBootImage(path);
}

const char* do_GetBootImage(void) {
    return image().bootImagePath();
}

int32_t do_SetReplaceFile(int32_t on) {
    return image().setReplaceFile(asFlag(on));
}

int32_t do_GetReplaceFile(void) {
    return image().replaceFile();
}

int32_t do_SetPostGap(int32_t on) {
    return image().setPostGap(asFlag(on));
}

int32_t do_GetPostGap(void) {
    return image().postGap();
}

// The bytes are passed on as given. A burn later divides them into 64 KiB chunks and uses at least
// two.
int32_t do_SetCacheSize(int32_t bytes) {
    return image().setCacheSize(bytes);
}

int32_t do_GetCacheSize(void) {
    return image().cacheSize();
}

// Bytes waiting in the running burn's cache, read without waiting for the burn.
int32_t do_GetCachePosition(void) {
    return image().cachePosition();
}

// Planning is the only image operation guarded here, answering 0 while an operation runs. Burn,
// BuildISOImage, BurnISOImage and EraseDisc go straight to the image, which refuses a second
// operation itself.
int32_t do_Prepare(void) {
    return dw::api::unlessOperationRuns(0, [] { return image().prepare(); });
}

int32_t do_GetImageSize(void) {
    return image().imageSize();
}

int32_t do_Burn(CompletionCallback done, FileErrorCallback fileError, int32_t userData,
                const char* fileErrorLogPath) {
    return image().burn(done, fileError, userData, fileErrorLogPath);
}

int32_t do_BuildISOImage(const char* isoPath, CompletionCallback done, FileErrorCallback fileError,
                         int32_t userData, const char* fileErrorLogPath) {
    return image().buildIsoImage(isoPath, done, fileError, userData, fileErrorLogPath);
}

int32_t do_BurnISOImage(const char* isoPath, CompletionCallback done, int32_t userData) {
    return image().burnIsoImage(isoPath, done, userData);
}

int32_t do_GetBlocksWritten(void) {
    return image().blocksWritten();
}

// Always 0, whether or not a burn was stopped.
int32_t do_AbortBurn(void) {
    image().abortBurn();
    return 0;
}

int32_t do_EraseDisc(int32_t quick, CompletionCallback done) {
    return image().eraseDisc(asFlag(quick), done);
}

} // extern "C"

// Exports that build and edit the layout of the next image. Each narrow form converts its
// strings and does what its W form does; its source paths are opened with the caller's bytes.
// Every change is refused while an operation runs: a burn reads the layout it was planned from.

#include "engine/api/ArgumentKinds.h"
#include "engine/api/EngineInstance.h"
#include "engine/include/discwright.h"

using dw::api::asFlag;
using dw::api::lowByte;
using dw::api::narrowSource;
using dw::api::narrowText;
using dw::api::unlessOperationRuns;
using dw::api::wideSource;
using dw::api::wideText;

namespace {

// Each call asks engine() again, so every export works on the process-wide image.
auto& image() {
    return dw::api::engine().image();
}

// Packs the partial-file arguments for insertFileWithName. Only `partial` goes through asFlag; the
// start block and both sizes pass as given.
dw::PartialRange rangeOf(int32_t partial, int32_t startBlock, int32_t sizeBytes, int32_t sizeGiB) {
    return {asFlag(partial), startBlock, sizeBytes, sizeGiB};
}

} // namespace

extern "C" {

// Clears with long names off. Both clear exports answer 0 whether they cleared or were refused, so
// the answer says nothing about the outcome.
int32_t do_ClearAll(void) {
    return unlessOperationRuns(0, [] {
        image().clearLayout(false);
        return 0;
    });
}

// Long names are on only when the first argument is exactly 1. For example, 2 or -1 clears with
// them off. The second argument is ignored.
int32_t do_ClearAllEx(int32_t longNames, int32_t) {
    return unlessOperationRuns(0, [&] {
        image().clearLayout(longNames == 1);
        return 0;
    });
}

// Counting does not go through the guard, so it answers while a burn reads the layout.
int32_t do_GetFileCount(void) {
    return image().fileCount();
}

int32_t do_GetDirCount(void) {
    return image().dirCount();
}

// The parent and the new name are both converted as text; a refusal answers 0. The lambda runs
// before unlessOperationRuns returns, so the captured references stay valid.
int32_t do_CreateDir(const char* layoutParent, const char* name) {
    return unlessOperationRuns(
        0, [&] { return image().createDir(narrowText(layoutParent), narrowText(name)); });
}

int32_t do_CreateDirW(const char16_t* layoutParent, const char16_t* name) {
    return unlessOperationRuns(
        0, [&] { return image().createDir(wideText(layoutParent), wideText(name)); });
}

// The layout directory is converted with narrowText and the source file with narrowSource, so the
// two strings are not treated alike.
int32_t do_InsertFile(const char* layoutDir, const char* sourceFile) {
    return unlessOperationRuns(
        0, [&] { return image().insertFile(narrowText(layoutDir), narrowSource(sourceFile)); });
}

int32_t do_InsertFileW(const char16_t* layoutDir, const char16_t* sourceFile) {
    return unlessOperationRuns(
        0, [&] { return image().insertFile(wideText(layoutDir), wideSource(sourceFile)); });
}

// The long and short names are both converted and passed. The last four arguments reach
// insertFileWithName only as one PartialRange built by rangeOf.
int32_t do_InsertFileWithName(const char* layoutDir, const char* sourceFile, const char* longName,
                              const char* shortName, int32_t partial, int32_t startBlock,
                              int32_t sizeBytes, int32_t sizeGiB) {
    return unlessOperationRuns(0, [&] {
        return image().insertFileWithName(narrowText(layoutDir), narrowSource(sourceFile),
                                          narrowText(longName), narrowText(shortName),
                                          rangeOf(partial, startBlock, sizeBytes, sizeGiB));
    });
}

// The same call with wide strings. The range arguments are the same int32_t values and are packed
// the same way.
int32_t do_InsertFileWithNameW(const char16_t* layoutDir, const char16_t* sourceFile,
                               const char16_t* longName, const char16_t* shortName, int32_t partial,
                               int32_t startBlock, int32_t sizeBytes, int32_t sizeGiB) {
    return unlessOperationRuns(0, [&] {
        return image().insertFileWithName(wideText(layoutDir), wideSource(sourceFile),
                                          wideText(longName), wideText(shortName),
                                          rangeOf(partial, startBlock, sizeBytes, sizeGiB));
    });
}

// `recursive` and `keepSourcePath` go through asFlag. The file mask is converted as text, the
// source directory as a source path.
int32_t do_InsertDir(const char* layoutDir, const char* sourceDir, const char* fileMask,
                     int32_t recursive, int32_t keepSourcePath) {
    return unlessOperationRuns(0, [&] {
        return image().insertFolder(narrowText(layoutDir), narrowSource(sourceDir),
                                    narrowText(fileMask), asFlag(recursive),
                                    asFlag(keepSourcePath));
    });
}

int32_t do_InsertDirW(const char16_t* layoutDir, const char16_t* sourceDir,
                      const char16_t* fileMask, int32_t recursive, int32_t keepSourcePath) {
    return unlessOperationRuns(0, [&] {
        return image().insertFolder(wideText(layoutDir), wideSource(sourceDir), wideText(fileMask),
                                    asFlag(recursive), asFlag(keepSourcePath));
    });
}

// Deletion is guarded like insertion, so a burn never sees an entry vanish from its layout.
int32_t do_DeleteLayoutFile(const char* layoutDir, const char* name) {
    return unlessOperationRuns(
        0, [&] { return image().deleteLayoutFile(narrowText(layoutDir), narrowText(name)); });
}

int32_t do_DeleteLayoutFileW(const char16_t* layoutDir, const char16_t* name) {
    return unlessOperationRuns(
        0, [&] { return image().deleteLayoutFile(wideText(layoutDir), wideText(name)); });
}

// The directory is named by one layout path rather than a parent and a name.
int32_t do_DeleteLayoutDir(const char* layoutPath) {
    return unlessOperationRuns(0, [&] { return image().deleteLayoutDir(narrowText(layoutPath)); });
}

int32_t do_DeleteLayoutDirW(const char16_t* layoutPath) {
    return unlessOperationRuns(0, [&] { return image().deleteLayoutDir(wideText(layoutPath)); });
}

// Import is not wrapped in unlessOperationRuns. The session number goes through lowByte before the
// import, and the answer through lowByte after it.
int32_t do_ImportSession(int32_t session, const char* layoutDir) {
    return lowByte(image().importSession(lowByte(session), narrowText(layoutDir)));
}

// As the narrow form, with only the layout directory converted from wide text.
int32_t do_ImportSessionW(int32_t session, const char16_t* layoutDir) {
    return lowByte(image().importSession(lowByte(session), wideText(layoutDir)));
}

} // extern "C"

/*
 * Discwright, the burning engine: its whole public interface.
 *
 * The library holds one engine object, created when it is loaded and destroyed when it is
 * unloaded, so no handle crosses this interface. Programs bind the procedures by name at run
 * time and call them from one thread; callbacks run on the engine's own threads.
 *
 * Conventions:
 * - flag arguments: any non-zero value means 1; the engine stores 0 or 1.
 * - byte and word arguments: only the low 8 or 16 bits of the int count; byte and word results
 *   define only those bits.
 * - narrow strings are UTF-8; the W forms take UTF-16 (char16_t). Strings passed in are copied.
 * - returned strings live in engine buffers, stay valid until the next call that changes the same
 *   buffer, and are never freed by the caller.
 * - results: 1 success, 0 failure; sizes and positions on disc in 2048-byte sectors; speeds in
 *   kB/s (0 = the drive's maximum). "No information" results are values callers ignore.
 * - a layout path names a directory of the image layout: components separated by "\", "\" or ""
 *   for the root, a trailing "\" ignored, names compared with a-z as A-Z.
 * - while a burn, an image build, an erase or the verification after a burn runs, the calls that
 *   would change what it uses (do_ClearAll, do_ClearAllEx, the insert, create and delete calls,
 *   do_Prepare, do_ImportSession, do_InitializeASPI, do_GetDeviceCount, do_GetDeviceName and
 *   the selections) answer 0 (null) and change nothing, as does a second burn, build or erase;
 *   the state, progress, buffer and speed queries, the errors and do_AbortBurn answer as ever.
 */
#ifndef DISCWRIGHT_H
#define DISCWRIGHT_H

#ifdef __cplusplus
#include <cstdint>
extern "C" {
#else
#include <stdint.h>
#include <uchar.h>
#endif

#pragma GCC visibility push(default)

/* Called once at the end of a burn, an image build or an erase, on an engine thread. */
typedef void (*CompletionCallback)(int32_t failed, int32_t userData);
/* Called on the reader thread when a source file cannot be opened or read while skipping is on.
 * systemError is an errno value; ENODATA when the file ended before its planned size. */
typedef void (*FileErrorCallback)(int32_t systemError, int32_t userData);
/* Verification after writing, on the writer thread once the completion has been made; the
 * layout may change once VerifyEndCallback has been called. */
typedef void (*VerifyStartCallback)(int32_t entryCount, int32_t userData);
typedef void (*VerifyFileCallback)(int32_t bytesCompared, int32_t sizeLow, int32_t result,
                                   int32_t entryNumber, int32_t userData);
typedef void (*VerifyEndCallback)(int32_t lastResult, int32_t filesChecked, int32_t filesOk,
                                  int32_t userData);

/* ---- Recorders ---- */

/* Lists the recorders afresh; 1 when at least one was found. The last two ints are not used. */
int32_t do_InitializeASPI(int32_t useAspi, const char* aspiLibrary, int32_t unused1,
                          int32_t unused2);
int32_t do_GetDeviceCount(void);                      /* byte */
const char* do_GetDeviceName(int32_t index);          /* index: byte; null past the count */
int32_t do_SelectDevice(int32_t index);               /* index: byte; 1/0 */
int32_t do_SelectDeviceByLetter(int32_t driveLetter); /* upper-case letter (byte); 1/0 */
const char* do_GetVersion(void);                      /* version number and build date */

/* ---- Drive control, on the selected device ---- */

int32_t do_DeviceCan(int32_t code); /* CapabilityCode (byte); 72/73 command log, 77 quirk */
int32_t do_DeviceIsBurner(void);
int32_t do_TestUnitReady(void);
int32_t do_LockMedium(void);
int32_t do_UnlockMedium(void);
int32_t do_UnlockDrive(void); /* always 1 */
int32_t do_LoadMedium(void);
int32_t do_EjectMedium(void);
int32_t do_GetDeviceMaxReadSpeed(void);                           /* word */
int32_t do_GetDeviceMaxWriteSpeed(void);                          /* word */
int32_t do_GetMaxWriteSpeed(void);                                /* word, for the loaded disc */
int32_t do_GetReadSpeed(void);                                    /* word */
int32_t do_GetWriteSpeed(void);                                   /* word */
int32_t do_SetDeviceSpeed(int32_t readSpeed, int32_t writeSpeed); /* words; kept for later burns */
int32_t do_GetDeviceBufferSize(void);                             /* bytes */
int32_t do_GetDeviceBufferPosition(void);                         /* bytes in use during a burn */

/* ---- Disc information ---- */

int32_t do_DiscIs(void); /* MediaCode (byte) */
int32_t do_Erasable(void);
int32_t do_Writable(void);
int32_t do_SessionsOnDisc(void); /* byte */
int32_t do_GetTotalBlocksOnDisc(void);
int32_t do_GetFreeBlocksOnDisc(void);
int32_t do_GetState(void); /* EngineState, or the erase state while erasing */

/* ---- Layout ---- */

int32_t do_ClearAll(void);                                /* no information */
int32_t do_ClearAllEx(int32_t longNames, int32_t unused); /* longNames exactly 1: long-name mode */
int32_t do_GetFileCount(void);                            /* entries, the root not counted */
int32_t do_GetDirCount(void);                             /* directories, the root included */
/* The next four return an opaque non-zero handle, or 0. */
int32_t do_CreateDir(const char* layoutParent, const char* name);
int32_t do_CreateDirW(const char16_t* layoutParent, const char16_t* name);
int32_t do_InsertFile(const char* layoutDir, const char* sourceFile);
int32_t do_InsertFileW(const char16_t* layoutDir, const char16_t* sourceFile);
/* With partial on, the entry holds sizeGiB x 2^30 + sizeBytes bytes from byte startBlock x 2048. */
int32_t do_InsertFileWithName(const char* layoutDir, const char* sourceFile, const char* longName,
                              const char* shortName, int32_t partial, int32_t startBlock,
                              int32_t sizeBytes, int32_t sizeGiB);
int32_t do_InsertFileWithNameW(const char16_t* layoutDir, const char16_t* sourceFile,
                               const char16_t* longName, const char16_t* shortName, int32_t partial,
                               int32_t startBlock, int32_t sizeBytes, int32_t sizeGiB);
int32_t do_InsertDir(const char* layoutDir, const char* sourceDir, const char* fileMask,
                     int32_t recursive, int32_t keepSourcePath);
int32_t do_InsertDirW(const char16_t* layoutDir, const char16_t* sourceDir,
                      const char16_t* fileMask, int32_t recursive, int32_t keepSourcePath);
/* A dot-less file name is stored with a "." appended: delete it under that name. */
int32_t do_DeleteLayoutFile(const char* layoutDir, const char* name);
int32_t do_DeleteLayoutFileW(const char16_t* layoutDir, const char16_t* name);
/* Removes the directory with everything below it. */
int32_t do_DeleteLayoutDir(const char* layoutPath);
int32_t do_DeleteLayoutDirW(const char16_t* layoutPath);
/* session: byte, 0 = the last one. Result: the session number used (byte), 0 = none. A file or
 * folder whose extent does not lie on the disc is left out, and engine error 5 names the first. */
int32_t do_ImportSession(int32_t session, const char* layoutDir);
int32_t do_ImportSessionW(int32_t session, const char16_t* layoutDir);

/* ---- Image and write options: setters return the value stored ---- */

int32_t do_SetJolietFS(int32_t on);
int32_t do_GetJolietFS(void);
int32_t do_SetUDFBridge(int32_t on);
int32_t do_GetUDFBridge(void);
void do_SetVolumeID(const char* id); /* null clears; at most 31 bytes kept */
void do_SetVolumeIDW(const char16_t* id);
char* do_GetVolumeID(char* dest);          /* dest: at least 32 bytes; returns dest */
int32_t do_SetBootImage(const char* path); /* 1 accepted, 0 refused */
const char* do_GetBootImage(void);         /* "" when none */
int32_t do_SetReplaceFile(int32_t on);
int32_t do_GetReplaceFile(void);
int32_t do_SetTestWrite(int32_t on);
int32_t do_GetTestWrite(void);
int32_t do_SetBurnProof(int32_t on);
int32_t do_GetBurnProof(void);
int32_t do_SetPostGap(int32_t on);
int32_t do_GetPostGap(void);
int32_t do_SetPerformOPC(int32_t on);
int32_t do_GetPerformOPC(void);
int32_t do_SetFinalizeDisc(int32_t on);
int32_t do_GetFinalizeDisc(void);
int32_t do_SetCacheSize(int32_t bytes); /* kept between 2,097,152 and 655,360,000 bytes */
int32_t do_GetCacheSize(void);
int32_t do_GetCachePosition(void); /* bytes waiting in the cache queue */

/* ---- Writing and erasing ---- */

int32_t do_Prepare(void);      /* sectors planned */
int32_t do_GetImageSize(void); /* sectors, a multiple of 32 */
/* fileErrorLogPath: null or "" for no log. 1 started (done follows), 0 not started. */
int32_t do_Burn(CompletionCallback done, FileErrorCallback fileError, int32_t userData,
                const char* fileErrorLogPath);
int32_t do_BuildISOImage(const char* isoPath, CompletionCallback done, FileErrorCallback fileError,
                         int32_t userData, const char* fileErrorLogPath);
int32_t do_BurnISOImage(const char* isoPath, CompletionCallback done, int32_t userData);
int32_t do_GetBlocksWritten(void);
/* Stops a running burn or image build (engine error 4); during an erase it ends the erase's
 * waits for the drive, and the erase then fails unless the drive was ready. A wait for a drive
 * that stays busy ends on its own after 30 minutes. No information. */
int32_t do_AbortBurn(void);
int32_t do_EraseDisc(int32_t quick, CompletionCallback done); /* done(failed, 0) follows */

/* ---- Errors and verification ---- */

int32_t do_GetErrorNumber(void);     /* takes and clears the pending error */
const char* do_GetErrorString(void); /* takes and clears it, returns its message */
int32_t do_SetSkipFileOnError(int32_t on);
int32_t do_GetSkipFileOnError(void);
const char* do_GetFileError_Path(void); /* valid during the file-error callback */
int32_t do_SetFileError_Skip(int32_t skip);
int32_t do_GetFileError_Skip(void);
int32_t
do_SetDataVerification(int32_t mode); /* byte: 0 off, 1 every byte, 2 last byte per sector */
int32_t do_GetDataVerification(void); /* byte */
int32_t do_SetDataVerificationEvents(VerifyStartCallback start, VerifyFileCallback file,
                                     VerifyEndCallback end, int32_t userData,
                                     const char* verifyLogPath); /* no information */
const char* do_GetFileVerify_SourcePath(void);
const char* do_GetFileVerify_TargetPath(void); /* the same text as the source path */

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* DISCWRIGHT_H */

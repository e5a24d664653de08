// The engine library as the programs see it: loaded with dlopen, every procedure bound by name.

#include "ElfSymbols.h"
#include "TempFolder.h"

#include "engine/include/discwright.h"

#include "base/Utf.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

using testing_support::TempFolder;

// Every procedure the library must export, by exact name; the template size must equal the number
// of names written, and the export test below compares this list against the library's dynamic
// symbol table in both directions.
constexpr std::array<const char*, 91> kExports = {
    "do_InitializeASPI",
    "do_GetDeviceCount",
    "do_GetDeviceName",
    "do_SelectDevice",
    "do_SelectDeviceByLetter",
    "do_GetVersion",
    "do_DeviceCan",
    "do_DeviceIsBurner",
    "do_TestUnitReady",
    "do_LockMedium",
    "do_UnlockMedium",
    "do_UnlockDrive",
    "do_LoadMedium",
    "do_EjectMedium",
    "do_GetDeviceMaxReadSpeed",
    "do_GetDeviceMaxWriteSpeed",
    "do_GetMaxWriteSpeed",
    "do_GetReadSpeed",
    "do_GetWriteSpeed",
    "do_SetDeviceSpeed",
    "do_GetDeviceBufferSize",
    "do_GetDeviceBufferPosition",
    "do_DiscIs",
    "do_Erasable",
    "do_Writable",
    "do_SessionsOnDisc",
    "do_GetTotalBlocksOnDisc",
    "do_GetFreeBlocksOnDisc",
    "do_GetState",
    "do_ClearAll",
    "do_ClearAllEx",
    "do_GetFileCount",
    "do_GetDirCount",
    "do_CreateDir",
    "do_CreateDirW",
    "do_InsertFile",
    "do_InsertFileW",
    "do_InsertFileWithName",
    "do_InsertFileWithNameW",
    "do_InsertDir",
    "do_InsertDirW",
    "do_DeleteLayoutFile",
    "do_DeleteLayoutFileW",
    "do_DeleteLayoutDir",
    "do_DeleteLayoutDirW",
    "do_ImportSession",
    "do_ImportSessionW",
    "do_SetJolietFS",
    "do_GetJolietFS",
    "do_SetUDFBridge",
    "do_GetUDFBridge",
    "do_SetVolumeID",
    "do_SetVolumeIDW",
    "do_GetVolumeID",
    "do_SetBootImage",
    "do_GetBootImage",
    "do_SetReplaceFile",
    "do_GetReplaceFile",
    "do_SetTestWrite",
    "do_GetTestWrite",
    "do_SetBurnProof",
    "do_GetBurnProof",
    "do_SetPostGap",
    "do_GetPostGap",
    "do_SetPerformOPC",
    "do_GetPerformOPC",
    "do_SetFinalizeDisc",
    "do_GetFinalizeDisc",
    "do_SetCacheSize",
    "do_GetCacheSize",
    "do_GetCachePosition",
    "do_Prepare",
    "do_GetImageSize",
    "do_Burn",
    "do_BuildISOImage",
    "do_BurnISOImage",
    "do_GetBlocksWritten",
    "do_AbortBurn",
    "do_EraseDisc",
    "do_GetErrorNumber",
    "do_GetErrorString",
    "do_SetSkipFileOnError",
    "do_GetSkipFileOnError",
    "do_GetFileError_Path",
    "do_SetFileError_Skip",
    "do_GetFileError_Skip",
    "do_SetDataVerification",
    "do_GetDataVerification",
    "do_SetDataVerificationEvents",
    "do_GetFileVerify_SourcePath",
    "do_GetFileVerify_TargetPath",
};

using IntQuery = int32_t (*)();
using IntSetter = int32_t (*)(int32_t);
using TextQuery = const char* (*)();

// Each test loads the library in SetUp, closes it in TearDown, and reaches every procedure only
// through dlsym on that handle, as a program loading the library at run time would.
class EngineLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every undefined reference at load, so a missing dependency fails here
        // and not at a later call; RTLD_LOCAL keeps the library's symbols out of global lookup.
        handle_ = dlopen(DISCWRIGHT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle_)
            dlclose(handle_);
    }

    // Binds a procedure by name with the type its declaration in the header gives.
    template <typename Function>
    Function bind(const char* name) {
        void* address = dlsym(handle_, name);
        EXPECT_NE(address, nullptr) << name;
        return reinterpret_cast<Function>(address);
    }
    // Binds the name anew on every call and calls it with no arguments, for procedures that return
    // a 32-bit number.
    int32_t ask(const char* name) { return bind<IntQuery>(name)(); }
    std::string text(const char* name) {
        const char* result = bind<TextQuery>(name)();
        // A null result becomes the text <null> so comparisons stay between strings and a null
        // answer shows in the failure message.
        return result ? result : "<null>";
    }
    // Closes the library inside a test; clearing handle_ keeps TearDown from closing it a second
    // time.
    void unload() {
        dlclose(handle_);
        handle_ = nullptr;
    }

    void* handle_ = nullptr;
};

// Checks both that each listed name resolves and that the file defines no dynamic symbol beyond
// the list; sorting both makes table order irrelevant, while a repeated name still shows as a
// difference.
TEST_F(EngineLibrary, ExportsExactlyTheNinetyOneProcedures) {
    for (const char* name : kExports)
        EXPECT_NE(dlsym(handle_, name), nullptr) << name;

    std::vector<std::string> exported =
        testing_support::definedDynamicSymbols(DISCWRIGHT_LIBRARY_PATH);
    std::vector<std::string> expected(kExports.begin(), kExports.end());
    std::sort(exported.begin(), exported.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(exported, expected);
}

// The directory count of 1 is the root folder, which exists in an empty layout; 33,554,432 is a
// cache of 32 MiB.
TEST_F(EngineLibrary, AnswersWithItsDefaultsRightAfterLoading) {
    const std::pair<const char*, int32_t> numbers[] = {
        {"do_GetFileCount", 0},       {"do_GetDirCount", 1},       {"do_GetJolietFS", 1},
        {"do_GetUDFBridge", 1},       {"do_GetReplaceFile", 0},    {"do_GetCacheSize", 33'554'432},
        {"do_GetSkipFileOnError", 1}, {"do_GetPostGap", 0},        {"do_GetDataVerification", 0},
        {"do_GetTestWrite", 0},       {"do_GetBurnProof", 1},      {"do_GetPerformOPC", 0},
        {"do_GetFinalizeDisc", 0},    {"do_GetFileError_Skip", 0}, {"do_GetDeviceCount", 0},
        {"do_GetState", 0},           {"do_GetImageSize", 0},      {"do_GetBlocksWritten", 0},
        {"do_GetCachePosition", 0},   {"do_GetErrorNumber", 0},
    };
    for (const auto& [name, expected] : numbers)
        EXPECT_EQ(ask(name), expected) << name;

    const std::pair<const char*, const char*> texts[] = {
        {"do_GetBootImage", ""},
        {"do_GetErrorString", "Unknown/No Error!"},
        {"do_GetFileError_Path", ""},
        {"do_GetFileVerify_SourcePath", ""},
        {"do_GetFileVerify_TargetPath", ""},
    };
    for (const auto& [name, expected] : texts)
        EXPECT_EQ(text(name), expected) << name;

    // The buffer is filled with 'x' first, so the test passes only if do_GetVolumeID writes a
    // terminated empty string into it; it also returns the same pointer it was given.
    char volume[32];
    std::memset(volume, 'x', sizeof volume);
    EXPECT_EQ(bind<decltype(&do_GetVolumeID)>("do_GetVolumeID")(volume), volume);
    EXPECT_STREQ(volume, "");
}

TEST_F(EngineLibrary, FlagsAreStoredAsZeroOrOne) {
    const std::pair<const char*, const char*> pairs[] = {
        {"do_SetJolietFS", "do_GetJolietFS"},
        {"do_SetUDFBridge", "do_GetUDFBridge"},
        {"do_SetReplaceFile", "do_GetReplaceFile"},
        {"do_SetTestWrite", "do_GetTestWrite"},
        {"do_SetBurnProof", "do_GetBurnProof"},
        {"do_SetPostGap", "do_GetPostGap"},
        {"do_SetPerformOPC", "do_GetPerformOPC"},
        {"do_SetFinalizeDisc", "do_GetFinalizeDisc"},
        {"do_SetSkipFileOnError", "do_GetSkipFileOnError"},
        {"do_SetFileError_Skip", "do_GetFileError_Skip"},
    };
    // Each pair is the value passed and the value expected back: every nonzero value, -1 and 0x100
    // included, is stored and returned as 1. 0x100 shows these flags read the whole argument,
    // unlike the byte arguments below.
    const std::pair<int32_t, int32_t> values[] = {{-1, 1}, {0, 0}, {2, 1}, {0x100, 1}, {1, 1}};
    for (const auto& [setter, getter] : pairs) {
        for (const auto& [given, stored] : values) {
            EXPECT_EQ(bind<IntSetter>(setter)(given), stored) << setter << "(" << given << ")";
            EXPECT_EQ(ask(getter), stored) << getter << " after " << given;
        }
    }
}

TEST_F(EngineLibrary, ByteArgumentsUseOnlyTheirLowBits) {
    auto deviceCan = bind<decltype(&do_DeviceCan)>("do_DeviceCan");
    // 269 is 256 + 13, so equal answers show that only the low eight bits select the capability.
    EXPECT_EQ(deviceCan(269), deviceCan(13));

    auto setVerification = bind<decltype(&do_SetDataVerification)>("do_SetDataVerification");
    // The setter returns its argument unchanged while storing only the low byte: 258 & 0xFF = 2 is
    // stored. A later 3 is still returned as given.
    EXPECT_EQ(setVerification(258), 258);
    EXPECT_EQ(ask("do_GetDataVerification"), 2);
    EXPECT_EQ(setVerification(3), 3);
    EXPECT_EQ(ask("do_GetDataVerification"), 2) << "modes above 2 are ignored";

    auto import = bind<decltype(&do_ImportSession)>("do_ImportSession");
    auto importW = bind<decltype(&do_ImportSessionW)>("do_ImportSessionW");
    // 261 reduces to session 5 and 0x1FF to 255, and each call returns the reduced number; 256
    // reduces to 0.
    EXPECT_EQ(import(261, "\\"), 5);
    EXPECT_EQ(importW(0x1FF, u""), 0xFF);
    EXPECT_EQ(import(256, "\\"), 0) << "session 0: the last one, and the disc reports none";

    // 256 reduces to device index 0, and with no drive attached there is no name for it.
    EXPECT_EQ(bind<decltype(&do_GetDeviceName)>("do_GetDeviceName")(256), nullptr);
}

// With no drive present, naming an ASPI library changes nothing, and every drive query answers 0
// except do_UnlockDrive, which answers 1.
TEST_F(EngineLibrary, AnswersAsAComputerWithoutARecorder) {
    EXPECT_EQ(bind<decltype(&do_InitializeASPI)>("do_InitializeASPI")(0, nullptr, 0, 0), 0);
    EXPECT_EQ(bind<decltype(&do_InitializeASPI)>("do_InitializeASPI")(1, "WNASPI32.DLL", 0, 0), 0);
    EXPECT_EQ(ask("do_GetDeviceCount"), 0);
    EXPECT_EQ(bind<decltype(&do_GetDeviceName)>("do_GetDeviceName")(0), nullptr);
    EXPECT_EQ(bind<IntSetter>("do_SelectDevice")(0), 0);
    EXPECT_EQ(bind<IntSetter>("do_SelectDeviceByLetter")('D'), 0);
    EXPECT_EQ(bind<decltype(&do_SetDeviceSpeed)>("do_SetDeviceSpeed")(0, 0), 0);
    const std::pair<const char*, int32_t> answers[] = {
        {"do_DeviceIsBurner", 0},
        {"do_TestUnitReady", 0},
        {"do_LockMedium", 0},
        {"do_UnlockMedium", 0},
        {"do_UnlockDrive", 1},
        {"do_LoadMedium", 0},
        {"do_EjectMedium", 0},
        {"do_GetDeviceMaxReadSpeed", 0},
        {"do_GetDeviceMaxWriteSpeed", 0},
        {"do_GetMaxWriteSpeed", 0},
        {"do_GetReadSpeed", 0},
        {"do_GetWriteSpeed", 0},
        {"do_GetDeviceBufferSize", 0},
        {"do_GetDeviceBufferPosition", 0},
        {"do_DiscIs", 0},
        {"do_Erasable", 0},
        {"do_Writable", 0},
        {"do_SessionsOnDisc", 0},
        {"do_GetTotalBlocksOnDisc", 0},
        {"do_GetFreeBlocksOnDisc", 0},
    };
    for (const auto& [name, expected] : answers)
        EXPECT_EQ(ask(name), expected) << name;

    // Burning with nothing prepared fails at once and leaves its reason in the error string,
    // trailing space included.
    EXPECT_EQ(bind<decltype(&do_Burn)>("do_Burn")(nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(text("do_GetErrorString"), "Data not prepared ");
    // Reading the error string once clears it, so the second read gives the default text.
    EXPECT_EQ(text("do_GetErrorString"), "Unknown/No Error!");
    EXPECT_EQ(bind<decltype(&do_BurnISOImage)>("do_BurnISOImage")("/nonexistent.iso", nullptr, 0),
              0);
    EXPECT_EQ(text("do_GetErrorString"), "Error opening file \"/nonexistent.iso\"");
    EXPECT_EQ(ask("do_AbortBurn"), 0);
    EXPECT_EQ(ask("do_GetErrorNumber"), 0) << "an abort while idle sets nothing";
}

// Completion callbacks arrive on an engine thread.
struct Completion {
    // The callback fills these fields under the mutex and wakes any waiter; failed and userData
    // start at -1 so a missing callback cannot pass for one with 0. One global instance serves
    // every test here.
    std::mutex mutex;
    std::condition_variable arrived;
    int calls = 0;
    int failed = -1;
    int userData = -1;
    // Recorded so a test can show the callback ran off the calling thread.
    std::thread::id thread;
} completion;

void onDone(int32_t failed, int32_t userData) {
    std::lock_guard lock(completion.mutex);
    ++completion.calls;
    completion.failed = failed;
    completion.userData = userData;
    completion.thread = std::this_thread::get_id();
    completion.arrived.notify_all();
}

TEST_F(EngineLibrary, EraseReportsItsFailureThroughTheCallback) {
    // Erasing with -1 still starts and returns 1; the failure arrives later through the callback,
    // with failed 1 and userData 0.
    EXPECT_EQ(bind<decltype(&do_EraseDisc)>("do_EraseDisc")(-1, &onDone), 1);
    std::unique_lock lock(completion.mutex);
    completion.arrived.wait(lock, [] { return completion.calls == 1; });
    EXPECT_EQ(completion.failed, 1);
    EXPECT_EQ(completion.userData, 0);
    EXPECT_NE(completion.thread, std::this_thread::get_id());
}

TEST_F(EngineLibrary, UnloadingJoinsTheEngineThreadsFirst) {
    completion.calls = 0;
    // calls is reset because the global completion keeps counts from earlier tests.
    EXPECT_EQ(bind<decltype(&do_EraseDisc)>("do_EraseDisc")(0, &onDone), 1);
    // No wait comes before the unload, so the count is 1 right after it only if closing the
    // library waited for the erase thread and its callback.
    unload();
    std::lock_guard lock(completion.mutex);
    EXPECT_EQ(completion.calls, 1);
}

TEST_F(EngineLibrary, BuildsTheLayoutThroughBothStringForms) {
    TempFolder temp;
    const std::string photo = temp.writeFile("src/Über.jpg", std::string(3000, 'p'));
    const std::u16string photoW = base::utf8ToUtf16(photo);
    auto createDir = bind<decltype(&do_CreateDir)>("do_CreateDir");
    auto createDirW = bind<decltype(&do_CreateDirW)>("do_CreateDirW");
    auto insertFile = bind<decltype(&do_InsertFile)>("do_InsertFile");
    auto insertFileW = bind<decltype(&do_InsertFileW)>("do_InsertFileW");
    auto insertNamed = bind<decltype(&do_InsertFileWithName)>("do_InsertFileWithName");
    auto insertNamedW = bind<decltype(&do_InsertFileWithNameW)>("do_InsertFileWithNameW");
    auto insertDir = bind<decltype(&do_InsertDir)>("do_InsertDir");
    auto deleteFile = bind<decltype(&do_DeleteLayoutFile)>("do_DeleteLayoutFile");
    auto deleteFileW = bind<decltype(&do_DeleteLayoutFileW)>("do_DeleteLayoutFileW");
    auto deleteDirW = bind<decltype(&do_DeleteLayoutDirW)>("do_DeleteLayoutDirW");

    const int32_t folder = createDir("\\", "Grüße");
    EXPECT_NE(folder, 0);
    EXPECT_EQ(createDir("", "GRüßE"), folder) << "a-z compare without case";
    EXPECT_EQ(createDirW(u"\\", u"Grüße"), folder) << "both forms name the same folder";
    EXPECT_EQ(createDir("Missing\\", "x"), 0);

    EXPECT_NE(insertFile("Grüße\\", photo.c_str()), 0);
    EXPECT_NE(insertNamedW(u"GRüßE", photoW.c_str(), u"Über-Teil.001", u"", -1, 1, 100, 0), 0);
    EXPECT_EQ(insertNamed("Grüße", photo.c_str(), "Über-Teil.002", "", -1, 1, 2000, 0), 0)
        << "the range passes the end of the source";
    EXPECT_EQ(insertFileW(u"\\", nullptr), 0);
    EXPECT_EQ(ask("do_GetFileCount"), 3);
    EXPECT_EQ(ask("do_GetDirCount"), 2);

    // The pattern *.JPG picks up Über.jpg from src, so this filter ignores letter case, unlike
    // deletion below; the file lands in the root, where it is deleted later.
    EXPECT_NE(insertDir("\\", (temp / "src").c_str(), "*.JPG", 0, 0), 0);
    EXPECT_EQ(ask("do_GetFileCount"), 4);
    EXPECT_EQ(deleteFile("Grüße", "ÜBER.JPG"), 0) << "deletion compares letter case";
    EXPECT_EQ(deleteFile("Grüße", "Über.jpg"), 1);
    EXPECT_EQ(deleteFileW(u"\\", u"Über.jpg"), 1);
    // Deleting the folder also removes the files still inside it, so only the root remains.
    EXPECT_EQ(deleteDirW(u"GRüßE\\"), 1);
    EXPECT_EQ(ask("do_GetFileCount"), 0);
    EXPECT_EQ(ask("do_GetDirCount"), 1);
}

TEST_F(EngineLibrary, LongNameModeIsSwitchedOnlyByExactlyOne) {
    TempFolder temp;
    const std::string source = temp.writeFile("a.bin", "a");
    // 69 three-byte characters: a Joliet name of 70 units, an ISO name of 208 bytes.
    std::string longName;
    for (int i = 0; i < 69; ++i)
        longName += "日";
    auto insertNamed = bind<decltype(&do_InsertFileWithName)>("do_InsertFileWithName");
    auto clearAllEx = bind<decltype(&do_ClearAllEx)>("do_ClearAllEx");
    auto accepted = [&] {
        return insertNamed("\\", source.c_str(), longName.c_str(), "", 0, 0, 0, 0) != 0;
    };
    // -1 is nonzero but not 1, so the mode stays off and the long name is accepted.
    clearAllEx(-1, 0);
    EXPECT_TRUE(accepted());
    clearAllEx(1, 0);
    EXPECT_FALSE(accepted()) << "long-name mode refuses ISO names beyond 205 bytes";
    ask("do_ClearAll");
    EXPECT_FALSE(accepted()) << "nothing switches long-name mode off";
}

// Only the layout goes on do_ClearAll: the created folder disappears while the root keeps the
// directory count at 1, and every setting below survives.
TEST_F(EngineLibrary, ClearingTheLayoutKeepsTheSettings) {
    bind<IntSetter>("do_SetCacheSize")(64 << 20);
    bind<IntSetter>("do_SetJolietFS")(0);
    // -1 is stored as 1, as with every flag setter.
    bind<IntSetter>("do_SetReplaceFile")(-1);
    // The volume name is set through the UTF-16 form and read back through the narrow one.
    bind<decltype(&do_SetVolumeIDW)>("do_SetVolumeIDW")(u"Backup #1");
    bind<decltype(&do_CreateDir)>("do_CreateDir")("", "folder");
    ask("do_ClearAll");
    EXPECT_EQ(ask("do_GetFileCount"), 0);
    EXPECT_EQ(ask("do_GetDirCount"), 1);
    EXPECT_EQ(ask("do_GetCacheSize"), 64 << 20);
    EXPECT_EQ(ask("do_GetJolietFS"), 0);
    EXPECT_EQ(ask("do_GetReplaceFile"), 1);
    char volume[32];
    EXPECT_STREQ(bind<decltype(&do_GetVolumeID)>("do_GetVolumeID")(volume), "Backup #1");
    // The setter returns the size it actually stored: 1 is raised to 2,097,152 bytes (2 MiB) and
    // one billion is lowered to 655,360,000.
    EXPECT_EQ(bind<IntSetter>("do_SetCacheSize")(1), 2'097'152);
    EXPECT_EQ(bind<IntSetter>("do_SetCacheSize")(1'000'000'000), 655'360'000);
}

TEST_F(EngineLibrary, StringResultsStayTheSameUntilChanged) {
    TempFolder temp;
    const std::string boot = temp.writeFile("boot.img", std::string(2048, 'b'));
    EXPECT_EQ(bind<decltype(&do_SetBootImage)>("do_SetBootImage")(boot.c_str()), 1);
    auto getBoot = bind<TextQuery>("do_GetBootImage");
    // Comparing pointers, not text, shows the library hands back one stored string rather than
    // building a new one per call.
    const char* first = getBoot();
    EXPECT_EQ(getBoot(), first);
    EXPECT_EQ(std::string(first), boot);

    auto version = bind<TextQuery>("do_GetVersion");
    EXPECT_EQ(version(), version());
    EXPECT_NE(std::string(version()).find("Discwright 2."), std::string::npos) << version();
}

} // namespace

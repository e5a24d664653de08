/*
 * Tests EngineBinding, which loads the engine library from a list of candidate paths and calls its
 * do_ procedures by name. When the library or a procedure is missing, the tested calls answer 0 or
 * null and the cause is written to standard error once. When the library is real, the calls reach
 * it. engineLibraryCandidates builds the search list, from the environment variable or from the
 * program's own folder.
 */
#include "binding/EngineBinding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using binding::EngineBinding;

// Neither path can be loaded, so the first call reports the load failure and names each path it
// tried.
TEST(EngineBinding, MissingLibraryAnswersLikeFailedCalls) {
    EngineBinding engine({"/nonexistent/libdiscwright.so", "libdiscwright-none.so"});
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.initializeAspi(0, nullptr), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("The engine library libdiscwright.so cannot be loaded:"), std::string::npos)
        << said;
    EXPECT_NE(said.find("/nonexistent/libdiscwright.so"), std::string::npos) << said;
    EXPECT_NE(said.find("libdiscwright-none.so"), std::string::npos) << said;
    // A second capture checks that the later calls write nothing more, including the void
    // setVolumeId.
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.selectDeviceByLetter('D'), 0);
    EXPECT_EQ(engine.testUnitReady(), 0);
    EXPECT_EQ(engine.createDir("\\", "folder"), 0);
    EXPECT_EQ(engine.insertFileWithName("\\", "/etc/hostname", "h", "", 0, 0, 0, 0), 0);
    EXPECT_EQ(engine.setCacheSize(1), 0);
    EXPECT_EQ(engine.prepare(), 0);
    EXPECT_EQ(engine.burn(nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(engine.eraseDisc(1, nullptr), 0);
    EXPECT_EQ(engine.getErrorString(), nullptr);
    engine.setVolumeId("label"); // nothing to call, nothing happens
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the cause is told once";
}

// The test expects the FAKE_ENGINE_PATH library to export do_GetState, answering 7, but neither
// do_SetCacheSize nor do_GetErrorString.
TEST(EngineBinding, MissingProcedureAnswersLikeAFailedCall) {
    EngineBinding engine({FAKE_ENGINE_PATH});
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.getState(), 7) << "the procedure that exists is called";
    EXPECT_EQ(engine.setCacheSize(1), 0);
    EXPECT_EQ(engine.setCacheSize(2), 0);
    EXPECT_EQ(engine.getErrorString(), nullptr);
    EXPECT_EQ(engine.getState(), 7);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string cacheSize = "The engine library lacks the procedure do_SetCacheSize: ";
    ASSERT_NE(said.find(cacheSize), std::string::npos) << said;
    // The search starts one past the first match and finds nothing, so the two setCacheSize calls
    // report the missing procedure only once.
    EXPECT_EQ(said.find(cacheSize, said.find(cacheSize) + 1), std::string::npos)
        << "once: " << said;
    EXPECT_NE(said.find("do_GetErrorString"), std::string::npos) << said;
    EXPECT_EQ(said.find("do_GetState"), std::string::npos) << said;
}

TEST(EngineBinding, BindsTheRealEngineByName) {
    // The first path fails and the second loads, so the candidates are tried in order until one
    // loads.
    EngineBinding engine({"/nonexistent/libdiscwright.so", DISCWRIGHT_LIBRARY_PATH});
    EXPECT_EQ(engine.getState(), 0);
    EXPECT_EQ(engine.setCacheSize(1), 2'097'152);
    EXPECT_NE(engine.createDir("\\", "folder"), 0);
    EXPECT_EQ(engine.clearAll(), 0);
    EXPECT_EQ(engine.setJolietFs(-1), 1);
    engine.setVolumeId("Backup #1");
    EXPECT_EQ(engine.burn(nullptr, nullptr, 0, nullptr), 0);
    // A burn with nothing prepared leaves error number 1, and the last check reads back the text
    // for it.
    EXPECT_EQ(engine.getErrorNumber(), 1);
    EXPECT_STREQ(engine.getErrorString(), "Unknown/No Error!");
}

TEST(EngineBinding, LooksBesideTheProgramUnlessTold) {
    // With the variable unset, the expected order is the program's bin folder, then ../lib from
    // it, then the bare name for the loader's own search.
    unsetenv(binding::kEngineLibraryVariable);
    const auto candidates = binding::engineLibraryCandidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_NE(candidates[0].find("/bin/libdiscwright.so"), std::string::npos) << candidates[0];
    EXPECT_NE(candidates[1].find("/bin/../lib/libdiscwright.so"), std::string::npos);
    EXPECT_EQ(candidates[2], "libdiscwright.so");

    // Once the variable is set, it is the only candidate. It is unset again so that later tests
    // see the default list.
    setenv(binding::kEngineLibraryVariable, "/opt/engine/libdiscwright.so", 1);
    EXPECT_EQ(binding::engineLibraryCandidates(),
              std::vector<std::string>{"/opt/engine/libdiscwright.so"});
    unsetenv(binding::kEngineLibraryVariable);
}

} // namespace

// The application object of the tests of the main window's rules: the lock, the socket
// and the signal spies need an event loop, no window.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace {

int argc = 1;
char programName[] = "shell_tests";
char* argv[] = {programName, nullptr};

class CoreApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc, argv); }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};

[[maybe_unused]] const auto* registered =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

} // namespace

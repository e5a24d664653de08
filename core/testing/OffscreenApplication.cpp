/*
 * Registers a gtest environment during static initialization that creates one QApplication before
 * the tests and destroys it after them.
 */
#include "OffscreenApplication.h"

#include <QApplication>

namespace core {

namespace {

// Kept at namespace scope because QApplication requires argc and argv to stay valid for its whole
// life.
int argc = 1;
char programName[] = "widget_tests";
char* argv[] = {programName, nullptr};

[[maybe_unused]] const auto* registered =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplication);

} // namespace

void OffscreenApplication::SetUp() {
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc, argv);
}

void OffscreenApplication::TearDown() {
    app_.reset();
}

} // namespace core

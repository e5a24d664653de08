#pragma once
// The application object of widget tests: one QApplication for the whole test
// program, on the offscreen platform unless another is chosen. Link core_ui_testing
// and the environment is registered by itself.

#include <gtest/gtest.h>

#include <memory>

class QApplication;

namespace core {

class OffscreenApplication : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace core

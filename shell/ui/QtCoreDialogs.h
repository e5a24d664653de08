#pragma once
// The main window's own dialogs as the main window's rules open them: each is made
// afresh for every opening (so it shows what is stored now), runs modally over the main
// window and is gone when it closes.

#include "core/interfaces/CoreDialogs.h"

#include <QString>

#include <utility>

class QWidget;

namespace core {
class BusyPointer;
class InitDataStore;
class Launcher;
class ProgramContext;
} // namespace core

namespace shell::ui {

class QtCoreDialogs final : public core::CoreDialogs {
public:
    // iconFolder: where the dialogs' pictures are.
    QtCoreDialogs(core::ProgramContext& context, core::Launcher& launcher, core::BusyPointer& busy,
                  QWidget& window, QString iconFolder)
        : context_(context), launcher_(launcher), busy_(busy), window_(window),
          iconFolder_(std::move(iconFolder)) {}

    // The main window's settings procedures, which the default options save through.
    void attach(core::InitDataStore& store) { store_ = &store; }

    void runDefaultOptionsDialog() override;
    void runAboutDialog() override;
    void runNoticeDialog() override;

private:
    core::ProgramContext& context_;
    core::Launcher& launcher_;
    core::BusyPointer& busy_;
    QWidget& window_;
    QString iconFolder_;
    core::InitDataStore* store_ = nullptr;
};

} // namespace shell::ui

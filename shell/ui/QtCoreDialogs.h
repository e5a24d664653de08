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

class QtCoreDialogs final : public CoreDialogs {
public:
    // iconFolder: where the dialogs' pictures are.
    QtCoreDialogs(ProgramContext& context, Launcher& launcher, BusyPointer& busy, QWidget& window,
                  QString iconFolder)
        : context_(context), launcher_(launcher), busy_(busy), window_(window),
          iconFolder_(std::move(iconFolder)) {}

    // The main window's settings procedures, which the default options save through.
    void attach(InitDataStore& store) { store_ = &store; }

    void runDefaultOptionsDialog() override;
    void runAboutDialog() override;
    void runNoticeDialog() override;

private:
    ProgramContext& context_;
    Launcher& launcher_;
    BusyPointer& busy_;
    QWidget& window_;
    QString iconFolder_;
    InitDataStore* store_ = nullptr;
};

} // namespace core

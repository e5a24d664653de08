#pragma once
// What a program run knows about itself: which program it is, where its files are, and
// its settings and device settings. Made once at start by the composition root; read-only
// afterwards except through the named setters below, which the start-up readers, the
// options dialog, the task pane's option boxes and the device dialog use. Code that only
// reads paths or settings takes it const.

#include "core/program/Program.h"
#include "core/program/ProgramPaths.h"
#include "core/settings/DeviceSettings.h"
#include "core/settings/ProgramSettings.h"

#include <QString>

#include <utility>

namespace core {

class ProgramContext {
public:
    explicit ProgramContext(Program program = Program::Main) : program_(program) {}
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    Program program() const { return program_; }

    const ProgramPaths& paths() const { return paths_; }
    const QString& appTitle() const { return paths_.appTitle; }
    const QString& dataFolder() const { return paths_.dataFolder; }
    const QString& resourceFolder() const { return paths_.resourceFolder; }
    const QString& helpFile() const { return paths_.helpFile; }
    const QString& settingsFile() const { return paths_.settingsFile; }
    const QString& recentBackupFile() const { return paths_.recentBackupFile; }
    const QString& discLogFile() const { return paths_.discLogFile; }
    // The work folder, always ending in "/" once resolved at start.
    const QString& tempFolder() const { return tempFolder_; }

    const ProgramSettings& settings() const { return settings_; }
    const DeviceSettings& devices() const { return devices_; }

    // Set at start (setProgramPaths, setWorkFolder).
    void setPaths(ProgramPaths paths) { paths_ = std::move(paths); }
    void setTempFolder(QString folder) { tempFolder_ = std::move(folder); }

    // The program settings as read at start and changed by the options dialog and the
    // task pane's option boxes.
    ProgramSettings& editSettings() { return settings_; }
    // The device settings as read from the settings file and changed by the device dialog.
    DeviceSettings& editDevices() { return devices_; }

private:
    const Program program_;
    ProgramPaths paths_;
    QString tempFolder_;
    ProgramSettings settings_;
    DeviceSettings devices_;
};

} // namespace core

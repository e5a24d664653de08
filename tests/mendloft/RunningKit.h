#pragma once
// The restore kit started in this process, as main() starts it, in the private home of
// vorkan2test::ProgramTest (whose emulated recorder E it finds).

#include "tests/vorkan2/ProgramFixture.h"
#include "tests/vorkan2/RunningProgram.h"

#include "apps/mendloft/KitStart.h"
#include "apps/mendloft/RestoreKit.h"
#include "core/actionlists/ActionGrids.h"
#include "core/program/ProgramContext.h"
#include "core/testing/ScriptedMessagePrompt.h"
#include "core/ui/GridView.h"
#include "shell/SingleInstance.h"
#include "shell/ui/ActionListsPanel.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace kittest {

class KitTest : public vorkan2test::ProgramTest {
protected:
    QString kitDataFolder() const {
        return childEnvironment().value(QStringLiteral("XDG_DATA_HOME")) +
               QStringLiteral("/Mendloft");
    }
    QString kitSettingsFile() const { return kitDataFolder() + QStringLiteral("/Mendloft.dat"); }
};

struct KitStartRun {
    explicit KitStartRun(const QString& runtimeFolder)
        : instance(core::programName(core::Program::RestoreKit), runtimeFolder),
          result(mendloft::startRestoreProgram(context, prompt, instance,
                                               QStringLiteral(CORE_RESOURCE_DIR), runtimeFolder)) {}

    core::ProgramContext context{core::Program::RestoreKit};
    core::ScriptedMessagePrompt prompt;
    shell::SingleInstance instance;
    mendloft::KitStart result;
};

// The kit's start; when it may run, its window loaded and shown.
class RunningKit : public KitStartRun {
public:
    explicit RunningKit(const QString& runtimeFolder) : KitStartRun(runtimeFolder) {
        EXPECT_EQ(result, mendloft::KitStart::Run);
        kit = std::make_unique<mendloft::RestoreKit>(context);
        kit->load();
        kit->start();
    }

    mendloft::ui::KitWindow& window() { return kit->window(); }
    core::UiGate& gate() { return kit->gate(); }
    core::ShellState& shellState() { return kit->shellState(); }
    core::RecorderSets& recorderSets() { return kit->recorderSets(); }

    QStringList events() {
        return vorkan2test::eventLines(window().actionLists()->eventView()->grid());
    }

    // Runs `script` once, in the event loop, when the first activation's device settings
    // (answered by `devices`) have closed.
    void afterDeviceSettings(const vorkan2test::NextDialog& devices, std::function<void()> script) {
        script_ = std::move(script);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, &devices] {
            if (!devices.done || kit->gate().taskInProgress)
                return;
            timer_.stop();
            script_();
        });
        timer_.start();
    }

    std::unique_ptr<mendloft::RestoreKit> kit;

private:
    QTimer timer_;
    std::function<void()> script_;
};

} // namespace kittest

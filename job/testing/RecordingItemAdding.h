#pragma once
// The item windows for tests: record which was opened, with the state the commands
// left for it, and run a hook meanwhile (standing for what the window does).

#include "core/AppState.h"
#include "job/ItemAdding.h"

#include <QStringList>

#include <functional>

namespace job {

class RecordingItemAdding final : public ItemAdding {
public:
    explicit RecordingItemAdding(const core::AppState& state) : state_(state) {}

    void openItemSelector() override { record(QStringLiteral("selector")); }
    void openCreateItemDialog() override { record(QStringLiteral("create")); }
    void openAddFilesWindow() override {
        record(QStringLiteral("add files mode %1: %2")
                   .arg(state_.DialogMode)
                   .arg(state_.DroppedFiles.join(QStringLiteral(";"))));
    }

    QStringList opened;
    std::function<void()> whileOpen;

private:
    void record(const QString& what) {
        opened << what + (state_.gate.modalDialogOpen ? QStringLiteral(" (modal)") : QString());
        if (whileOpen)
            whileOpen();
    }

    const core::AppState& state_;
};

} // namespace job

/*
 * Installs an engine-backed block source as the helpers' selected disc and, on destruction,
 * removes it only while it is still the one installed.
 */
#include "drives/SelectedDiscHost.h"

#include "core/HelperHosts.h"
#include "drives/Engine.h"

namespace drives {

namespace {

class EngineDiscBlocks final : public core::SelectedDiscBlocks {
public:
    explicit EngineDiscBlocks(Engine& engine) : engine_(engine) {}

    std::int64_t freeBlocks() override { return engine_.getFreeBlocksOnDisc(); }
    std::int64_t totalBlocks() override { return engine_.getTotalBlocksOnDisc(); }

private:
    Engine& engine_;
};

} // namespace

void SelectedDiscHost::install() {
    // Copies the current hosts so only selectedDisc changes.
    core::HelperHosts hosts = core::helperHosts();
    auto blocks = std::make_shared<EngineDiscBlocks>(engine_);
    // Only a weak reference is kept; the installed hosts own the source.
    installed_ = blocks;
    hosts.selectedDisc = std::move(blocks);
    core::installHelperHosts(std::move(hosts));
}

SelectedDiscHost::~SelectedDiscHost() {
    const auto installed = installed_.lock();
    if (!installed || core::helperHosts().selectedDisc != installed)
        return; // never installed, or replaced since
    core::HelperHosts hosts = core::helperHosts();
    hosts.selectedDisc = nullptr;
    core::installHelperHosts(std::move(hosts));
}

} // namespace drives

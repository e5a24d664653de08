#pragma once
// The disc in the engine's selected drive as the shared helpers see it (FormatByteSize's
// disc modes): its free and total blocks are asked of the engine at each use. Installed by
// the program at start; when the host goes, the helpers know no disc again.

#include "core/SelectedDiscBlocks.h"

#include <memory>

namespace drives {

class Engine;

class SelectedDiscHost {
public:
    explicit SelectedDiscHost(Engine& engine) : engine_(engine) {}
    ~SelectedDiscHost();
    SelectedDiscHost(const SelectedDiscHost&) = delete;
    SelectedDiscHost& operator=(const SelectedDiscHost&) = delete;

    void install();

private:
    Engine& engine_;
    std::weak_ptr<core::SelectedDiscBlocks> installed_;
};

} // namespace drives

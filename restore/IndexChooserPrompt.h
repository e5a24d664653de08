#pragma once
// The index chooser as the index search opens it when it found several index files.

#include "job/plan/FoundIndex.h"

#include <QString>

#include <functional>
#include <vector>

namespace restore {

class IndexChooserPrompt {
public:
    virtual ~IndexChooserPrompt() = default;

    // Shows the found index files modally; the chosen one is opened with `readIndex` (the
    // index reading's load of its file) before the chooser closes. Cancel opens nothing.
    virtual void
    chooseIndex(const std::vector<job::FoundIndex>& found,
                const std::function<void(const job::FoundIndex& index)>& readIndex) = 0;
};

} // namespace restore

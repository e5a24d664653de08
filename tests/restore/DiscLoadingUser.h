#pragma once
// The user of the restore's load-disc dialog over emulated recorders.

#include "DiscImageLoading.h"

#include "tests/drives/EmulatedEngine.h"

#include "core/program/RecorderSet.h"
#include "drives/DiscPrompt.h"
#include "emulator/Emulator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace restoretest {

// The load-disc dialog: the user puts the discs it names into the drives, in their order,
// and presses OK; or presses Stop at the prompt numbered `stopAt` (from 1).
class DiscLoadingUser final : public drives::DiscPrompt {
public:
    DiscLoadingUser(const core::RecorderSets& recorders, drivestest::EmulatedEngine& emulated)
        : recorders_(recorders), emulated_(emulated) {}

    drives::LoadDiscAnswer promptLoadDisc(const drives::LoadDiscRequest& request) override {
        requests.push_back(request);
        const int number = static_cast<int>(requests.size());
        if (number > 12) { // a disc that fails again and again is asked for forever
            ADD_FAILURE() << "the restore keeps asking for discs";
            return drives::LoadDiscAnswer::cancel();
        }
        if (number == stopAt)
            return drives::LoadDiscAnswer::cancel();
        if (number == okOnlyAt)
            return drives::LoadDiscAnswer::loaded();
        std::size_t next = static_cast<std::size_t>(request.restoreDone);
        for (const core::Recorder& recorder : recorders_.inUse) {
            if (next >= request.restoreDiscs.size())
                break;
            const int disc = request.restoreDiscs[next++];
            load(recorder.letter.toLatin1(), images->at(disc));
        }
        return drives::LoadDiscAnswer::loaded();
    }

    void load(char letter, const std::string& image) {
        loadDiscImage(*emulated_.drive(letter), image);
    }

    const std::map<int, std::string>* images = nullptr;
    std::vector<drives::LoadDiscRequest> requests;
    int stopAt = 0;
    int okOnlyAt = 0; // the prompt where the user presses OK without loading a disc

private:
    const core::RecorderSets& recorders_;
    drivestest::EmulatedEngine& emulated_;
};

} // namespace restoretest

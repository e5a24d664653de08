#pragma once
// An engine on emulated recorders (EngineRig) with what burn tests need: a small source tree
// put into the layout, a burn run to its end, and the written disc read back by an independent
// reader and compared with the sources.

#include "EngineRig.h"
#include "FixtureTree.h"
#include "PipelineDoubles.h"
#include "TempFolder.h"
#include "ToolRunner.h"

#include "emulator/MediumFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace testing_support {

class BurnRig : public EngineRig {
public:
    BurnRig() {
        useCompletion(&completion);
        useFileErrors(&fileErrors);
    }

    // Adds `content` as a new source file (src/`sourceName`, or a numbered name) under the
    // layout path `dir` with the name `name`; `expected` then holds it under "dir/name" (with
    // "/" separators). Returns the source's path.
    std::string addFile(const std::string& dir, const std::string& name, const std::string& content,
                        const std::string& sourceName = "");
    // A few files of different sizes in two folders, about 600 KiB in all.
    void addSmallTree(const std::string& prefix = "");

    // Prepares the layout and burns it to the selected drive; the completion's failure flag
    // (-1 when the burn did not start). Waits for the engine's threads to end.
    int burn(const char* fileErrorLog = nullptr);
    // The same with an image file as the source.
    int burnImageFile(const std::string& path);

    // The emulated drive's disc image (its sectors at their own offsets).
    std::string mediumImage(char letter = 'E') const {
        return (dir() / "emu" / (std::string("drive-") + letter) /
                std::string(emu::format::kMediumImageFile))
            .string();
    }

    // Reads the disc's last session, which begins at `sector`, back twice, with xorriso and
    // with our own disc reader (over the emulated drive's folder, as the programs read it), and
    // compares every file with `expected` (nothing else may be there).
    void expectSessionHolds(std::uint32_t sector, char letter = 'E');

    TempFolder temp;
    ToolRunner tools{temp.makeFolder(".tools")};
    CompletionRecord completion;
    FileErrorRecord fileErrors;
    std::map<std::string, std::string> expected; // relative path -> content

private:
    void expectDiscReaderSees(char letter);

    int next_ = 0;
};

} // namespace testing_support

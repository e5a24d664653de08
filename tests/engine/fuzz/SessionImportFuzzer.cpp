// libFuzzer target of the session import, built only with -DSUITE_FUZZ=ON and clang: the input
// patches a small session the engine builds itself (PatchedSession.h), so that every input is
// a damaged version of a real session. The imported tree must keep the import's promises; a
// broken one aborts. Seeds are patch lists (seeds/session):
//   session_import_fuzzer -max_len=4000 corpus tests/engine/fuzz/seeds/session

#include "tests/support/FuzzerOptions.h"

#include "PatchedSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::vector<std::uint8_t> image = sessionfuzz::buildFirstSession();
    const sessionfuzz::Patches patched(image, data, size);
    sessionfuzz::MemoryDisc disc(image);
    dw::LayoutTree tree;
    const std::uint64_t sectors = image.size() / 2048;
    dw::SessionImporter importer(tree, disc, static_cast<std::uint32_t>(sectors));
    (void)importer.importVolume(0, tree.root());
    sessionfuzz::requireImportedTreeSound(tree, sectors);
    sessionfuzz::require(importer.leftOutCount() == 0 || !importer.firstLeftOut().empty(),
                         "entries were left out without naming the first");
    return 0;
}

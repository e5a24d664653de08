// libFuzzer target of appending a session to a foreign disc, built only with -DSUITE_FUZZ=ON
// and clang: the input patches a small first session (PatchedSession.h); its tree is imported,
// a new file is added, and the new session is produced after the old one, as a backup does
// that appends to a disc. Whatever the old session held, the whole disc then reads back: it
// opens at the new session, walks, keeps the disc reader's promises and holds the new file with
// its data; a broken promise aborts. Seeds are patch lists (seeds/session):
//   session_append_fuzzer -max_len=4000 corpus tests/engine/fuzz/seeds/session

#include "tests/support/FuzzerOptions.h"

#include "PatchedSession.h"

#include "tests/discfs/MemorySource.h"
#include "tests/discfs/VolumePromises.h"

#include "discfs/IsoVolume.h"

#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace {

constexpr std::size_t kNewFileBytes = 5000;

std::uint8_t newFileByte(std::size_t at) {
    return static_cast<std::uint8_t>(at * 7 + 3);
}

// The new file's data, kept in memory: the path of a memory file the engine reads like any
// source.
std::string newFileSource() {
    const int fd = memfd_create("new-file", 0);
    sessionfuzz::require(fd >= 0, "a memory file for the new file");
    std::vector<std::uint8_t> bytes(kNewFileBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = newFileByte(i);
    sessionfuzz::require(write(fd, bytes.data(), bytes.size()) ==
                             static_cast<ssize_t>(bytes.size()),
                         "the new file written");
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sessionfuzz::require;
    static std::vector<std::uint8_t> image = sessionfuzz::buildFirstSession();
    static const std::string source = newFileSource();
    const sessionfuzz::Patches patched(image, data, size);
    const auto oldSectors = static_cast<std::uint32_t>(image.size() / 2048);

    sessionfuzz::MemoryDisc oldDisc(image);
    dw::ImageEngine engine;
    engine.setUdfBridge(false);
    engine.volumeId().set("APPENDED");
    dw::SessionImporter importer(engine.layout(), oldDisc, oldSectors);
    (void)importer.importVolume(0, engine.layout().root());
    sessionfuzz::requireImportedTreeSound(engine.layout(), oldSectors);
    // An imported entry of the same name keeps its place; the new file goes beside it then.
    const std::u16string newName =
        engine.layout().findChild(engine.layout().root(), u"appended.bin") ? u"appended 2.bin"
                                                                           : u"appended.bin";
    if (engine.insertFileWithName(u"\\", {source, true}, newName, u"", {}) == 0)
        return 0;
    if (engine.prepare() == 0)
        return 0; // a refusal is a fine answer for a damaged tree

    const std::uint32_t start = oldSectors;
    dw::PosixSourceFiles sources;
    sessionfuzz::SkipEverySource skip;
    dw::ImageProducer producer(engine.layout(), engine.plan(), {start, start},
                               dw::VolumeLabel{"APPENDED", u"APPENDED"}, 1'700'000'000, sources,
                               skip);
    static std::vector<std::uint8_t> disc;
    disc.assign(image.begin(), image.end());
    disc.resize((std::size_t{start} + producer.sectors()) * 2048);
    require(producer.produce(std::span(disc).subspan(std::size_t{start} * 2048)),
            "the new session is produced");

    auto volume = discfs::IsoVolume::open(
        std::make_unique<discfstest::MemorySource>(std::span<const std::uint8_t>(disc), start));
    require(static_cast<bool>(volume), "the appended disc opens");
    require((*volume)->sessionStart() == start, "the disc opens at the new session");
    const auto walked =
        (*volume)->walk([](const std::string&, const discfs::DirectoryEntry&) { return true; });
    require(static_cast<bool>(walked), "the appended disc walks");
    const std::string broken = discfstest::brokenVolumePromise(**volume);
    if (!broken.empty()) {
        std::fprintf(stderr, "broken promise: %s\n", broken.c_str());
        std::abort();
    }
    const std::string path = newName == u"appended.bin" ? "\\appended.bin" : "\\appended 2.bin";
    const auto added = (*volume)->stat(path);
    require(added && !added->isFolder && added->size == kNewFileBytes,
            "the appended disc holds the new file");
    std::vector<std::uint8_t> read(kNewFileBytes);
    const auto count = (*volume)->read(*added, 0, read);
    require(count && *count == kNewFileBytes, "the new file reads whole");
    for (std::size_t i = 0; i < read.size(); ++i)
        require(read[i] == newFileByte(i), "the new file reads as written");
    return 0;
}

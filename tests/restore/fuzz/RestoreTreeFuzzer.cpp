// libFuzzer target of the restore tree, built only with -DSUITE_FUZZ=ON and clang: the input is
// an index file on a disc (IndexOnDisc.h), loaded into the index table as the index search
// does; an accepted index is built into the restore tree, whose every row must get a target
// below the target folder after its parent (IndexPromises.h); a broken promise aborts. Seeds
// are those of the index reader:
//   restore_tree_fuzzer -max_len=20000 corpus tests/restore/fuzz/seeds/index

#include "tests/support/FuzzerOptions.h"

#include "IndexOnDisc.h"

#include "tests/restore/IndexPromises.h"

#include "restore/IndexTable.h"
#include "restore/RestoreTreeBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    restore::IndexTable table;
    if (!indexfuzz::readIndexInput(data, size, [&](QStringView line) { table.appendLine(line); }) ||
        table.rows() == 0)
        return 0;
    const restore::BuiltTree built =
        restore::buildTreeRows(table, QStringLiteral("_Mendloft_Installer.exe"));
    indexfuzz::require(built.rows.size() < static_cast<std::size_t>(table.rows()),
                       QStringLiteral("the tree holds rows the index has not"));
    const QString broken = restoretest::brokenTreePromise(built);
    indexfuzz::require(broken.isEmpty(), broken);
    return 0;
}

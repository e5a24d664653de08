// libFuzzer target of the restore tree, built only with -DSUITE_FUZZ=ON and clang: the input is
// an index file on a disc (IndexOnDisc.h), loaded as the restore page loads it (an accepted
// plain text also from an archive of it), into an index table that makes the tree's rows as the
// lines come; an accepted index's tree must give every row a target below the target folder after
// its parent, and the names of its line as written (IndexPromises.h); a broken promise aborts.
// Seeds are those of the index reader:
//   restore_tree_fuzzer -max_len=20000 corpus tests/restore/fuzz/seeds/index

#include "tests/support/FuzzerOptions.h"

#include "IndexOnDisc.h"

#include "tests/restore/IndexPromises.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    indexfuzz::readEveryWay(data, size, [](restoretest::IndexAsRead& read) {
        if (read.table.rows() <= 1)
            return;
        const restore::BuiltTree built = read.buildTree();
        indexfuzz::require(built.rows.size() < read.lines.size(),
                           QStringLiteral("the tree holds rows the index has not"));
        QString broken = restoretest::brokenTreePromise(built);
        if (broken.isEmpty())
            broken = restoretest::brokenNamePromise(built, read.lines);
        indexfuzz::require(broken.isEmpty(), broken);
    });
    return 0;
}

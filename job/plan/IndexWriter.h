#pragma once
// Writes the backup index of a plan into the work folder.

#include "job/plan/IndexNames.h"
#include "job/plan/IndexText.h"
#include "job/plan/PlanProgress.h"
#include "job/plan/PlanRow.h"

#include <cstdint>
#include <span>
#include <string>

namespace job {

struct IndexWriteRequest {
    const IndexNames& names;
    std::span<const PlanRow> rows;          // plan rows from row 2 on
    const IndexHeaderRow* header = nullptr; // the final write's line 1
    const std::string& password;
    PlanProgress* progress = nullptr; // lets events through during a long compression
};

struct IndexWriteResult {
    bool complete = false;   // names.indexTextPath holds the whole index
    bool compressed = false; // ... as the password-protected archive (else as plain text)
    std::int64_t size = 0;   // size of the file at names.indexTextPath
    std::string failure;     // why it is not complete
};

class IndexWriter {
public:
    virtual ~IndexWriter() = default;
    virtual IndexWriteResult write(const IndexWriteRequest& request) = 0;
    // Deletes the text and archive work files of `names` where they exist.
    virtual void deleteTempFiles(const IndexNames& names) = 0;
};

} // namespace job

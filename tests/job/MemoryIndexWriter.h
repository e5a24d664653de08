#pragma once
// An index writer that keeps the index text in memory, or fails on request.

#include "job/plan/IndexWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace jobtest {

class MemoryIndexWriter final : public job::IndexWriter {
public:
    job::IndexWriteResult write(const job::IndexWriteRequest& request) override {
        std::string text;
        if (request.header != nullptr)
            job::indextext::appendHeaderLine(text, *request.header);
        for (const job::PlanRow& row : request.rows) {
            if (job::indextext::isIndexed(row))
                job::indextext::appendRowLine(text, row);
        }
        writes.push_back(text);
        job::IndexWriteResult result;
        const std::size_t n = writes.size();
        if (failWrite == n) {
            result.failure = "disk full";
            return result;
        }
        result.complete = true;
        result.size = n <= sizes.size() ? sizes[n - 1] : static_cast<std::int64_t>(text.size());
        return result;
    }
    void deleteTempFiles(const job::IndexNames&) override { ++deletes; }

    std::vector<std::string> writes;
    std::vector<std::int64_t> sizes; // sizes to report for the first writes
    std::size_t failWrite = 0;       // the write (from 1) that fails
    int deletes = 0;
};

} // namespace jobtest

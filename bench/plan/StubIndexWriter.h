#pragma once
// An index writer that writes nothing and reports a fixed size, so a benchmark times the
// planner alone.

#include "job/plan/IndexWriter.h"

namespace bench {

class StubIndexWriter final : public job::IndexWriter {
public:
    explicit StubIndexWriter(std::int64_t size) : size_(size) {}
    job::IndexWriteResult write(const job::IndexWriteRequest&) override {
        return {true, true, size_, {}};
    }
    void deleteTempFiles(const job::IndexNames&) override {}

private:
    std::int64_t size_;
};

} // namespace bench

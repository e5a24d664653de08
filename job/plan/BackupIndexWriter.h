#pragma once
// The backup index file: the index text written to the work folder, then packed into a zip
// archive (level 9, AES-256 with the archive password) that takes the text's place. When
// packing fails the plain text stays, which the restore reads as well.

#include "job/plan/IndexWriter.h"

namespace job {

class BackupIndexWriter final : public IndexWriter {
public:
    IndexWriteResult write(const IndexWriteRequest& request) override;
    void deleteTempFiles(const IndexNames& names) override;

private:
    static bool writeText(const IndexWriteRequest& request, std::string& failure);
    static bool compress(const IndexWriteRequest& request);
};

} // namespace job

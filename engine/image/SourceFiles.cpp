/*
 * Gives SourceFiles a default batch reader that reads each source in turn through that object's
 * own open() and read(), so any SourceFiles serves readWhole().
 */
#include "engine/image/SourceFiles.h"

namespace dw {

namespace {

class ThroughOpenAndRead : public SourceBatchReader {
public:
    explicit ThroughOpenAndRead(SourceFiles& files) : files_(files) {}

    void readWhole(std::span<WholeRead> reads) override {
        for (WholeRead& read : reads) {
            std::unique_ptr<SourceFile> file = files_.open(*read.path, read.openError);
            read.opened = file != nullptr;
            // On a failed open, open() has set openError, and bytes and readError keep their zero
            // defaults.
            if (!file)
                continue;
            const SourceFile::ReadResult result = file->read(read.out, read.size, read.offset);
            read.bytes = result.bytes;
            read.readError = result.error;
        }
    }

private:
    SourceFiles& files_;
};

} // namespace

std::unique_ptr<SourceBatchReader> SourceFiles::batchReader() {
    return std::make_unique<ThroughOpenAndRead>(*this);
}

} // namespace dw

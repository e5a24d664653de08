#include "engine/image/FaultInjectingSourceFiles.h"

#include <algorithm>
#include <charconv>

namespace dw {

namespace {

// Reads of the real file that end with an error once they reach `failAt`.
class FailingSourceFile : public SourceFile {
public:
    FailingSourceFile(std::unique_ptr<SourceFile> real, std::uint64_t failAt)
        : real_(std::move(real)), failAt_(failAt) {}

    ReadResult read(std::uint8_t* out, std::size_t length, std::uint64_t offset) override {
        if (offset >= failAt_)
            return {0, FaultInjectingSourceFiles::kReadError};
        const auto allowed =
            static_cast<std::size_t>(std::min<std::uint64_t>(length, failAt_ - offset));
        ReadResult result = real_->read(out, allowed, offset);
        if (result.bytes == allowed && allowed < length)
            result.error = FaultInjectingSourceFiles::kReadError;
        return result;
    }

private:
    std::unique_ptr<SourceFile> real_;
    std::uint64_t failAt_;
};

std::string_view nextWord(std::string_view& line) {
    const std::size_t end = line.find(' ');
    const std::string_view word = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return word;
}

} // namespace

std::optional<std::vector<SourceFault>> FaultInjectingSourceFiles::parse(std::string_view text) {
    std::vector<SourceFault> faults;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty())
            continue;
        const std::string_view kind = nextWord(line);
        SourceFault fault;
        if (kind == "read") {
            const std::string_view offset = nextWord(line);
            std::uint64_t value = 0;
            const auto [rest, error] =
                std::from_chars(offset.data(), offset.data() + offset.size(), value);
            if (error != std::errc() || rest != offset.data() + offset.size() || offset.empty())
                return std::nullopt;
            fault.from = value;
        } else if (kind != "open") {
            return std::nullopt;
        }
        if (line.empty())
            return std::nullopt;
        fault.path = std::string(line);
        faults.push_back(std::move(fault));
    }
    return faults;
}

std::unique_ptr<SourceFile> FaultInjectingSourceFiles::open(const std::string& path,
                                                            int& systemError) {
    const auto fault = std::find_if(faults_.begin(), faults_.end(),
                                    [&](const SourceFault& f) { return f.path == path; });
    if (fault != faults_.end() && !fault->from) {
        systemError = kOpenError;
        return nullptr;
    }
    std::unique_ptr<SourceFile> file = real_->open(path, systemError);
    if (file && fault != faults_.end())
        return std::make_unique<FailingSourceFile>(std::move(file), *fault->from);
    return file;
}

} // namespace dw

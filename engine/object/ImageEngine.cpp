#include "engine/object/ImageEngine.h"

#include <algorithm>
#include <utility>

namespace dw {

namespace {

std::int32_t handleOf(const LayoutFile* entry) {
    return entry ? static_cast<std::int32_t>(entry->serial) : 0;
}

std::int32_t handleOf(const LayoutDir* dir) {
    return dir ? static_cast<std::int32_t>(dir->serial) : 0;
}

} // namespace

ImageEngine::ImageEngine() = default;

ImageEngine::~ImageEngine() {
    stopThreads();
}

void ImageEngine::clearLayout(bool switchLongNamesOn) {
    layout_.clear();
    if (switchLongNamesOn)
        layout_.switchLongNameModeOn();
    bootImage_.clear();
}

std::int32_t ImageEngine::createDir(std::u16string_view layoutParent, std::u16string_view name) {
    return handleOf(layout_.createDir(layoutParent, name));
}

std::int32_t ImageEngine::insertFile(std::u16string_view layoutDir, const SourcePath& source) {
    return handleOf(SourceInserter(layout_).insertFile(layoutDir, source));
}

std::int32_t ImageEngine::insertFileWithName(std::u16string_view layoutDir,
                                             const SourcePath& source, std::u16string_view longName,
                                             std::u16string_view shortName,
                                             const PartialRange& range) {
    return handleOf(
        SourceInserter(layout_).insertFileWithName(layoutDir, source, longName, shortName, range));
}

std::int32_t ImageEngine::insertFolder(std::u16string_view layoutDir, const SourcePath& sourceDir,
                                       std::u16string_view fileMask, bool recursive,
                                       bool keepSourcePath) {
    return handleOf(SourceInserter(layout_).insertFolder(layoutDir, sourceDir, fileMask, recursive,
                                                         keepSourcePath));
}

std::int32_t ImageEngine::deleteLayoutFile(std::u16string_view layoutDir,
                                           std::u16string_view name) {
    return layout_.deleteLayoutFile(layoutDir, name);
}

std::int32_t ImageEngine::deleteLayoutDir(std::u16string_view layoutPath) {
    return layout_.deleteLayoutDir(layoutPath);
}

std::int32_t ImageEngine::setReplaceFile(bool on) {
    layout_.setReplaceFile(on);
    return on;
}

std::int32_t ImageEngine::setBootImage(const char* path) {
    if (path == nullptr)
        return 0;
    return bootImage_.set(path);
}

std::int32_t ImageEngine::setCacheSize(std::int32_t bytes) {
    cacheSize_ = std::clamp(bytes, kMinCacheSize, kMaxCacheSize);
    return cacheSize_;
}

std::int32_t ImageEngine::setDataVerification(std::int32_t mode) {
    const std::int32_t lowByte = mode & 0xFF;
    if (lowByte <= 2)
        verifyMode_ = static_cast<std::uint8_t>(lowByte);
    return mode;
}

// The image writers plan and stream the image; until they are built no layout is ever prepared,
// so every write of a layout fails as an unprepared one does.
std::int32_t ImageEngine::prepare() {
    return 0;
}

std::int32_t ImageEngine::burn(CompletionCallback /*done*/, FileErrorCallback /*fileError*/,
                               std::int32_t /*userData*/, const char* /*fileErrorLogPath*/) {
    return failNotPrepared();
}

std::int32_t ImageEngine::buildIsoImage(const char* /*isoPath*/, CompletionCallback /*done*/,
                                        FileErrorCallback /*fileError*/, std::int32_t /*userData*/,
                                        const char* /*fileErrorLogPath*/) {
    return failNotPrepared();
}

// Writing an image file needs a recorder; there is none to write to.
std::int32_t ImageEngine::burnIsoImage(const char* /*isoPath*/, CompletionCallback /*done*/,
                                       std::int32_t /*userData*/) {
    return 0;
}

std::int32_t ImageEngine::failNotPrepared() {
    if (!layout_.prepared())
        setEngineError(EngineError::NotPrepared);
    return 0;
}

void ImageEngine::abortBurn() {
    if (state_.load() == EngineState::Idle)
        return;
    setEngineError(EngineError::Aborted);
    state_ = EngineState::Aborting;
    stopRequested_ = true;
}

void ImageEngine::setEngineError(EngineError error, std::string path) {
    std::lock_guard lock(errorMutex_);
    pendingError_ = {error, std::move(path)};
}

PendingEngineError ImageEngine::takeEngineError() {
    std::lock_guard lock(errorMutex_);
    return std::exchange(pendingError_, {});
}

// No reader or writer thread exists before the burn pipeline; nothing to stop yet.
void ImageEngine::stopThreads() {}

} // namespace dw

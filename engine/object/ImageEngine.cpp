#include "engine/object/ImageEngine.h"

#include "engine/burn/ImageFileTarget.h"
#include "engine/burn/LayoutImageSource.h"
#include "engine/device/DriveDevice.h"
#include "engine/image/ImagePlanner.h"
#include "engine/image/ImageProducer.h"
#include "engine/image/PosixSourceFiles.h"
#include "engine/layout/EntryTime.h"

#include <algorithm>
#include <optional>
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

ImageEngine::ImageEngine(std::unique_ptr<SourceFiles> files)
    : sourceFiles_(files ? std::move(files) : std::make_unique<PosixSourceFiles>()) {}

void ImageEngine::attach(DriveDevice& device) {
    device_ = &device;
    device.setDefaults();
    clearLayout(false);
    device.initializeAspi(0, nullptr);
    setCacheSize(kDefaultCacheSize);
}

ImageEngine::~ImageEngine() {
    stopThreads();
}

void ImageEngine::clearLayout(bool switchLongNamesOn) {
    plan_.reset(); // it points into the layout being freed; the image size stays readable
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

std::int32_t ImageEngine::prepare() {
    state_ = EngineState::Preparing;
    std::optional<ImagePlan> planned =
        ImagePlanner(layout_, imageOptions()).plan(currentUtcSeconds());
    std::int32_t result = 0;
    if (planned) {
        result = static_cast<std::int32_t>(planned->plannedSize);
        imageSize_ = static_cast<std::int32_t>(planned->imageSize);
        plan_ = std::make_shared<const ImagePlan>(std::move(*planned));
        layout_.markPrepared();
    } else {
        imageSize_ = 0;
        plan_.reset();
    }
    state_ = EngineState::Idle;
    return result;
}

ImageOptions ImageEngine::imageOptions() const {
    ImageOptions options;
    options.joliet = joliet_;
    options.udfBridge = udfBridge_;
    options.longNameMode = layout_.longNameMode();
    options.bootImagePath = bootImage_.path();
    options.bootImageBytes = bootImage_.size();
    return options;
}

// There is no recorder to write a disc in: only the layout's readiness is reported.
std::int32_t ImageEngine::burn(CompletionCallback /*done*/, FileErrorCallback /*fileError*/,
                               std::int32_t /*userData*/, const char* /*fileErrorLogPath*/) {
    if (!preparedPlan())
        errors_.set(EngineError::NotPrepared);
    return 0;
}

std::int32_t ImageEngine::buildIsoImage(const char* isoPath, CompletionCallback done,
                                        FileErrorCallback fileError, std::int32_t userData,
                                        const char* fileErrorLogPath) {
    pipeline_.waitForThreads();
    // Whatever an earlier operation left pending must not fail this build.
    errors_.clear();
    if (isoPath == nullptr) {
        errors_.set(EngineError::CannotCreateFile);
        return 0;
    }
    int systemError = 0;
    std::unique_ptr<ImageFileTarget> target = ImageFileTarget::create(isoPath, systemError);
    if (!target) {
        errors_.set(EngineError::CannotCreateFile, isoPath);
        return 0;
    }
    if (!preparedPlan()) {
        errors_.set(EngineError::NotPrepared);
        return 0;
    }
    fileErrors_.beginBurn(fileError, userData, fileErrorLogPath ? fileErrorLogPath : "");
    // An image file is read from its own sector 0, so its structures count from there.
    auto producer = std::make_unique<ImageProducer>(
        layout_, plan_, ImageOrigin{0, 0}, VolumeLabel{volumeId_.narrow(), volumeId_.wide()},
        currentUtcSeconds(), *sourceFiles_, fileErrors_);
    BurnPipeline::Job job;
    job.source = std::make_unique<LayoutImageSource>(std::move(producer));
    job.target = std::move(target);
    job.done = done;
    job.userValue = userData;
    job.cacheSize = cacheSize_;
    return pipeline_.start(std::move(job)) ? 1 : 0;
}

// Writing an image file needs a recorder; there is none to write to.
std::int32_t ImageEngine::burnIsoImage(const char* /*isoPath*/, CompletionCallback /*done*/,
                                       std::int32_t /*userData*/) {
    return 0;
}

void ImageEngine::abortBurn() {
    pipeline_.abort();
}

// Erasing is not built yet: the erase reports its failure through the callback.
std::int32_t ImageEngine::eraseDisc(bool /*quick*/, CompletionCallback done) {
    if (eraseThread_.get_id() == std::this_thread::get_id())
        return 0;
    if (eraseThread_.joinable())
        eraseThread_.join();
    eraseState_ = 2;
    eraseThread_ = std::thread([this, done] {
        if (done != nullptr)
            done(1, 0);
        eraseState_ = 0;
    });
    return 1;
}

// Reading a session is not built yet: nothing is imported, and the session asked for (or the
// last one the disc reports) is returned.
std::int32_t ImageEngine::importSession(std::int32_t session, std::u16string_view /*layoutDir*/) {
    if (session != 0 || device_ == nullptr)
        return session;
    return device_->sessionsOnDisc();
}

void ImageEngine::stopThreads() {
    pipeline_.stopAndJoin();
    if (eraseThread_.joinable())
        eraseThread_.join();
}

} // namespace dw

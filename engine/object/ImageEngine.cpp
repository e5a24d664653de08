/*
 * Runs the image engine's operations over one layout tree and the attached device. Layout edits
 * pass through to LayoutTree and SourceInserter, prepare() turns the layout into an ImagePlan, and
 * burn, buildIsoImage and burnIsoImage each build a BurnPipeline job from a source, a target, the
 * completion callback and an optional verification. Each operation first passes readyForOperation,
 * which refuses while a pipeline job or erase is busy and joins finished threads, then
 * beginOperation, which clears pending errors and re-arms drive waits. The plan from prepare()
 * must still stand, with the layout marked prepared, when burn or buildIsoImage starts. The verify
 * path string is shared with the writer thread under verifyPathMutex_.
 */
#include "engine/object/ImageEngine.h"

#include "engine/burn/DiscEraser.h"
#include "engine/burn/DiscReadBack.h"
#include "engine/burn/DiscSectorReader.h"
#include "engine/burn/DiscSetup.h"
#include "engine/burn/DiscTarget.h"
#include "engine/burn/ImageFileReadBack.h"
#include "engine/burn/ImageFileSource.h"
#include "engine/burn/ImageFileTarget.h"
#include "engine/burn/LayoutImageSource.h"
#include "engine/burn/SessionImporter.h"
#include "engine/burn/Verifier.h"
#include "engine/device/DriveDevice.h"
#include "engine/device/MediaCode.h"
#include "engine/image/ImagePlanner.h"
#include "engine/image/ImageProducer.h"
#include "engine/image/PosixSourceFiles.h"
#include "engine/layout/EntryTime.h"

#include "base/Utf.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace dw {

namespace {

// The entry's serial serves as its handle; a failed lookup or insert yields null, which maps to 0,
// the value callers read as failure.
std::int32_t handleOf(const LayoutFile* entry) {
    return entry ? static_cast<std::int32_t>(entry->serial) : 0;
}

std::int32_t handleOf(const LayoutDir* dir) {
    return dir ? static_cast<std::int32_t>(dir->serial) : 0;
}

// The device's write options as they stand when a burn is set up.
DiscWritePlan discWritePlan(DriveDevice& device, std::uint8_t kind, std::uint32_t start,
                            std::uint32_t imageSectors, bool imageFileSource) {
    // Each device option is read into the plan at setup, and the speeds come from the drive
    // commands' settings rather than from device getters.
    DiscWritePlan plan;
    plan.kind = kind;
    plan.start = start;
    plan.imageSectors = imageSectors;
    plan.imageFileSource = imageFileSource;
    plan.testWrite = device.getTestWrite() != 0;
    plan.burnProof = device.getBurnProof() != 0;
    plan.performOpc = device.getPerformOpc() != 0;
    plan.finalize = device.getFinalizeDisc() != 0;
    plan.readSpeed = device.commands().settings().readSpeed;
    plan.writeSpeed = device.commands().settings().writeSpeed;
    return plan;
}

} // namespace

// A null `files` falls back to the real file system through PosixSourceFiles, so sourceFiles_ is
// non-null after construction.
ImageEngine::ImageEngine(std::unique_ptr<SourceFiles> files)
    : sourceFiles_(files ? std::move(files) : std::make_unique<PosixSourceFiles>()) {}

// Threads are stopped and joined before any member they use is destroyed.
ImageEngine::~ImageEngine() {
    stopThreads();
}

// The eraser is bound to this device, then the device gets its defaults before the layout is
// cleared, the recorders are listed and the cache is reset to 32 MiB.
void ImageEngine::attach(DriveDevice& device) {
    device_ = &device;
    eraser_ = std::make_unique<DiscEraser>(device);
    device.setDefaults();
    clearLayout(false);
    device.initializeAspi(0, nullptr);
    setCacheSize(kDefaultCacheSize);
}

// Long-name mode is switched on after clear(), so it applies to the emptied layout; the boot image
// setting is dropped too.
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

// Returns the flag as given, 1 or 0, not a value read back from the layout.
std::int32_t ImageEngine::setReplaceFile(bool on) {
    layout_.setReplaceFile(on);
    return on;
}

std::int32_t ImageEngine::importSession(std::int32_t session, std::u16string_view layoutDir) {
    if (!readyForOperation())
        return 0;
    // Without a device nothing is read, and the requested session number is answered unchanged.
    if (device_ == nullptr)
        return session;
    state_ = EngineState::Importing;
    // Session 0 stands for the number of sessions on the disc, that is the last one, e.g. 3 on a
    // disc holding three sessions.
    const std::int32_t n = session != 0 ? session : device_->sessionsOnDisc();
    device_->setWriteParameters(device_->getTestWrite(), device_->getBurnProof(), 0,
                                device_->detectMediaType());
    // An unknown target directory falls back to the layout root.
    LayoutDir* target = layout_.findLayoutDir(layoutDir);
    if (target == nullptr)
        target = &layout_.root();
    // The disc's block count is the first bound on reads; the session's track end may narrow it
    // below.
    std::uint64_t discSectors = static_cast<std::uint32_t>(device_->getTotalBlocksOnDisc());
    DriveCommands& commands = device_->commands();
    // Each session holds one track: the session number is the track number.
    if (commands.readTrackInformation(static_cast<std::uint32_t>(n))) {
        const TrackInformation track = commands.trackInformation();
        // The session points at nothing recorded after its own track: there the next session
        // begins.
        if (track.trackSize != 0 && track.trackSize != TrackInformation::kUnknownSize) {
            const std::uint64_t trackEnd = std::uint64_t{track.trackStart} + track.trackSize;
            // For a track starting at 1000 with 500 sectors, trackEnd is 1500: a disc of 2000
            // blocks is cut to 1500, and a disc reporting 0 blocks takes 1500.
            discSectors = discSectors == 0 ? trackEnd : std::min(discSectors, trackEnd);
        }
        DiscSectorReader disc(*device_);
        // The bound is clamped to the 32-bit range the importer takes.
        SessionImporter importer(layout_, disc,
                                 static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                     discSectors, std::numeric_limits<std::uint32_t>::max())));
        importer.importVolume(track.trackStart, *target);
        // Left-out entries do not fail the import; only the first one's name is kept, in error 5.
        if (importer.leftOutCount() > 0)
            errors_.set(EngineError::ImportLeftOut, base::utf16ToUtf8(importer.firstLeftOut()));
    }
    // The state returns to Idle and n is answered even when the track information could not be
    // read and nothing was imported.
    state_ = EngineState::Idle;
    return n;
}

// A null path leaves the boot image untouched and answers 0.
std::int32_t ImageEngine::setBootImage(const char* path) {
    if (path == nullptr)
        return 0;
    return bootImage_.set(path);
}

// Out-of-range sizes are clamped, not refused: 1 MiB is stored as 2 MiB, and the stored value is
// returned.
std::int32_t ImageEngine::setCacheSize(std::int32_t bytes) {
    cacheSize_ = std::clamp(bytes, kMinCacheSize, kMaxCacheSize);
    return cacheSize_;
}

// Only modes 0 to 2 in the low byte are stored, e.g. 0x102 stores 2, while 3 leaves the earlier
// mode in place; the caller's full value is returned either way.
std::int32_t ImageEngine::setDataVerification(std::int32_t mode) {
    const std::int32_t lowByte = mode & 0xFF;
    if (lowByte <= 2)
        verifyMode_ = static_cast<std::uint8_t>(lowByte);
    return mode;
}

// The live path is copied under the lock into a buffer the writer thread never touches, so the
// returned pointer stays valid until the next call.
const char* ImageEngine::verifySourcePath() {
    std::lock_guard lock(verifyPathMutex_);
    verifySourcePathShown_ = verifySourcePath_;
    return verifySourcePathShown_.c_str();
}

const char* ImageEngine::verifyTargetPath() {
    std::lock_guard lock(verifyPathMutex_);
    verifyTargetPathShown_ = verifySourcePath_;
    return verifyTargetPathShown_.c_str();
}

// On success the planned size is returned and imageSize_ takes the plan's image size; on failure
// both the size and the plan are cleared and the layout stays unprepared.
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

// Gathers the options the planner uses; postGap_ is not among them.
ImageOptions ImageEngine::imageOptions() const {
    ImageOptions options;
    options.joliet = joliet_;
    options.udfBridge = udfBridge_;
    options.longNameMode = layout_.longNameMode();
    options.bootImagePath = bootImage_.path();
    options.bootImageBytes = bootImage_.size();
    return options;
}

// Busy checks come first, so reap only joins threads of an operation that has finished.
bool ImageEngine::readyForOperation() {
    if (pipeline_.busy() || (eraser_ && eraser_->busy()))
        return false;
    pipeline_.reap();
    if (eraser_)
        eraser_->reap();
    return true;
}

// Re-arming waitStop undoes the stop left by an earlier abort, so drive waits block normally
// again.
void ImageEngine::beginOperation() {
    errors_.clear();
    if (device_ != nullptr) {
        device_->resetErrorState();
        device_->waitStop().begin();
    }
}

std::function<void()> ImageEngine::verificationOf(std::shared_ptr<WrittenImage> image,
                                                  std::uint32_t dataStart, bool imageFile) {
    if (verifyMode_ == 0)
        return {};
    // The entry count is taken now, when the job is set up.
    VerificationRun run;
    run.mode = verifyMode_;
    run.entryCount = layout_.fileCount();
    run.dataStart = dataStart;
    run.openImageFirst = imageFile;
    run.events = verifyEvents_;
    // Runs on the writer thread, hence the lock it shares with verifySourcePath.
    run.showSourcePath = [this](const std::string& path) {
        std::lock_guard lock(verifyPathMutex_);
        verifySourcePath_ = path;
    };
    // The closure shares ownership of the read-back image, keeping it alive until verification
    // ends.
    return [this, image = std::move(image), run = std::move(run)] {
        Verifier(layout_, *sourceFiles_, *image, run).run();
    };
}

// True as soon as one entry carries the imported flag.
bool ImageEngine::holdsImportedData() const {
    return std::any_of(layout_.files().begin(), layout_.files().end(),
                       [](const LayoutFile& entry) { return entry.imported; });
}

// The cache size is copied into the job at start, so a later setCacheSize does not reach a running
// job.
std::int32_t ImageEngine::startJob(BurnPipeline::Job job) {
    job.cacheSize = cacheSize_;
    return pipeline_.start(std::move(job)) ? 1 : 0;
}

std::int32_t ImageEngine::burn(CompletionCallback done, FileErrorCallback fileError,
                               std::int32_t userData, const char* fileErrorLogPath) {
    if (!readyForOperation())
        return 0;
    beginOperation();
    // Checked before any drive command: a call that fails anyway must not format the disc.
    if (!preparedPlan()) {
        errors_.set(EngineError::NotPrepared);
        return 0;
    }
    // With no device the call answers 0 without setting an engine error.
    if (device_ == nullptr)
        return 0;
    const std::uint8_t kind = device_->detectMediaType();
    // A sequential DVD-RW is quick-formatted before it is written, which erases what it
    // holds: entries imported from it would point at data that is gone while the burn
    // reports success. Refused before any drive command, like an unprepared layout.
    if (kind == media::kDvdMinusRwSequential && holdsImportedData()) {
        errors_.set(EngineError::NotPrepared);
        return 0;
    }
    // DiscSetup chooses the write start from the media kind and the previous address; on failure
    // startAddress_ keeps its old value.
    const std::optional<std::uint32_t> start = DiscSetup::prepare(*device_, kind, startAddress_);
    if (!start)
        return 0; // the drive's answer explains it
    startAddress_ = *start;
    fileErrors_.beginBurn(fileError, userData, fileErrorLogPath ? fileErrorLogPath : "");
    // On a disc the UDF blocks count from the image's own start, as in an image file.
    const ImageOrigin origin{startAddress_, startAddress_};
    auto producer = std::make_unique<ImageProducer>(
        layout_, plan_, origin, VolumeLabel{volumeId_.narrow(), volumeId_.wide()},
        currentUtcSeconds(), *sourceFiles_, fileErrors_);
    BurnPipeline::Job job;
    job.source = std::make_unique<LayoutImageSource>(std::move(producer));
    job.target = std::make_unique<DiscTarget>(
        *device_, discWritePlan(*device_, kind, startAddress_, plan_->imageSize, false));
    job.done = done;
    job.userValue = userData;
    // Verification reads back from the disc at the data area's absolute sector: with start 12000
    // and dataStart 300 it begins at 12300.
    job.afterwards = verificationOf(std::make_shared<DiscReadBack>(*device_),
                                    startAddress_ + plan_->dataStart, false);
    return startJob(std::move(job));
}

std::int32_t ImageEngine::buildIsoImage(const char* isoPath, CompletionCallback done,
                                        FileErrorCallback fileError, std::int32_t userData,
                                        const char* fileErrorLogPath) {
    if (!readyForOperation())
        return 0;
    beginOperation();
    // A null path fails with error 3 and no path in the message.
    if (isoPath == nullptr) {
        errors_.set(EngineError::CannotCreateFile);
        return 0;
    }
    // Checked before the file is made: a build that is refused leaves an existing file alone.
    if (!preparedPlan()) {
        errors_.set(EngineError::NotPrepared);
        return 0;
    }
    int systemError = 0;
    std::unique_ptr<ImageFileTarget> target = ImageFileTarget::create(isoPath, systemError);
    if (!target) {
        errors_.set(EngineError::CannotCreateFile, isoPath);
        return 0;
    }
    // An image file starts at sector 0, so startAddress() reads 0 after a build.
    startAddress_ = 0;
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
    // The data area's offset is used as it stands, since the file is read from its own sector 0,
    // and the read-back opens the image file first.
    job.afterwards =
        verificationOf(std::make_shared<ImageFileReadBack>(isoPath), plan_->dataStart, true);
    return startJob(std::move(job));
}

// Burns a ready-made image file: no layout or prepare is needed, no per-file error handler is
// armed and no verification follows.
std::int32_t ImageEngine::burnIsoImage(const char* isoPath, CompletionCallback done,
                                       std::int32_t userData) {
    if (!readyForOperation())
        return 0;
    beginOperation();
    int systemError = 0;
    // A null path is reported as error 2 with an empty name, like a file that cannot be opened.
    std::unique_ptr<ImageFileSource> source =
        isoPath ? ImageFileSource::open(isoPath, systemError) : nullptr;
    if (!source) {
        errors_.set(EngineError::CannotOpenFile, isoPath ? isoPath : "");
        return 0;
    }
    if (device_ == nullptr)
        return 0;
    const std::uint8_t kind = device_->detectMediaType();
    // The file's sector count is cast to 32 bits and becomes imageSize(), replacing the last
    // plan's size.
    const auto sectors = static_cast<std::uint32_t>(source->sectors());
    imageSize_ = static_cast<std::int32_t>(sectors);
    BurnPipeline::Job job;
    job.source = std::move(source);
    // The write plan starts at 0 and is flagged as coming from an image file; startAddress_ is not
    // updated.
    job.target =
        std::make_unique<DiscTarget>(*device_, discWritePlan(*device_, kind, 0, sectors, true));
    job.done = done;
    job.userValue = userData;
    return startJob(std::move(job));
}

void ImageEngine::abortBurn() {
    // A burn is stopped with engine error 4; an erase only has its waits ended (it then fails
    // unless the drive was ready), as the erase reports no engine error of its own.
    const bool burning = pipeline_.abort();
    // pipeline_.abort() runs even without a device; the waits are stopped only when a burn or an
    // erase is running.
    if (device_ != nullptr && (burning || (eraser_ && eraser_->busy())))
        device_->waitStop().stop();
}

// Needs attach() to have made the eraser; without it the erase is refused with 0.
std::int32_t ImageEngine::eraseDisc(bool quick, CompletionCallback done) {
    if (eraser_ == nullptr || !readyForOperation())
        return 0;
    beginOperation();
    eraser_->start(quick, done);
    return 1;
}

// Without an attached device the erase state reads 0.
int ImageEngine::eraseState() const {
    return eraser_ ? eraser_->state() : 0;
}

// Nothing is stopped here, so this blocks until the pipeline threads and then the eraser have
// finished.
void ImageEngine::waitForThreads() {
    pipeline_.waitForThreads();
    if (eraser_)
        eraser_->join();
}

// Waits are stopped first so that threads blocked in drive polls or retries can end and the joins
// below return.
void ImageEngine::stopThreads() {
    if (device_ != nullptr)
        device_->waitStop().stop();
    pipeline_.stopAndJoin();
    if (eraser_)
        eraser_->join();
    // The engine object destroys the device next; nothing may reach it from here on.
    device_ = nullptr;
}

} // namespace dw

#pragma once
// The image engine: the layout tree, the image and write options, the engine's state and its
// own pending error, the string buffers its exports return, and the operations on the attached
// device object: burning a layout or an image file, building an image file, erasing, importing
// a session, and the verification after writing. One operation runs at a time.

#include "engine/burn/BurnPipeline.h"
#include "engine/burn/EngineErrors.h"
#include "engine/burn/EngineState.h"
#include "engine/burn/FileErrorHandler.h"
#include "engine/burn/VerificationEvents.h"
#include "engine/image/ImagePlan.h"
#include "engine/image/SourceFiles.h"
#include "engine/include/discwright.h"
#include "engine/layout/LayoutTree.h"
#include "engine/layout/SourceInserter.h"
#include "engine/object/BootImage.h"
#include "engine/object/VolumeId.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace dw {

class DiscEraser;
class DriveDevice;
class WrittenImage;

class ImageEngine {
public:
    static constexpr std::int32_t kDefaultCacheSize = 33'554'432;
    static constexpr std::int32_t kMinCacheSize = 2'097'152;
    // The cache queue holds at most 10,000 chunks of 65,536 bytes.
    static constexpr std::int32_t kMaxCacheSize = 655'360'000;

    // Reads its sources from `files`; null: from the file system.
    explicit ImageEngine(std::unique_ptr<SourceFiles> files = nullptr);
    ImageEngine(const ImageEngine&) = delete;
    ImageEngine& operator=(const ImageEngine&) = delete;
    ~ImageEngine();

    // Attaches the device object that burns, erases and imports use, as the engine object does
    // when it is created: the device defaults, an empty layout, the recorders listed, the cache
    // at its default size. Without a device the image engine only builds image files.
    void attach(DriveDevice& device);

    // Layout. Handles are opaque and non-zero; 0 means the operation failed. The layout must
    // not change while an operation runs (see readyForOperation).
    LayoutTree& layout() { return layout_; }
    void clearLayout(bool switchLongNamesOn);
    std::int32_t fileCount() const { return static_cast<std::int32_t>(layout_.fileCount()); }
    std::int32_t dirCount() const { return static_cast<std::int32_t>(layout_.dirCount()); }
    std::int32_t createDir(std::u16string_view layoutParent, std::u16string_view name);
    std::int32_t insertFile(std::u16string_view layoutDir, const SourcePath& source);
    std::int32_t insertFileWithName(std::u16string_view layoutDir, const SourcePath& source,
                                    std::u16string_view longName, std::u16string_view shortName,
                                    const PartialRange& range);
    std::int32_t insertFolder(std::u16string_view layoutDir, const SourcePath& sourceDir,
                              std::u16string_view fileMask, bool recursive, bool keepSourcePath);
    std::int32_t deleteLayoutFile(std::u16string_view layoutDir, std::u16string_view name);
    std::int32_t deleteLayoutDir(std::u16string_view layoutPath);
    std::int32_t setReplaceFile(bool on);
    std::int32_t replaceFile() const { return layout_.replaceFile(); }
    // Imports the tree of an earlier session of the disc under `layoutDir` (the root when no
    // such directory exists); returns the session number used, 0 while an operation runs.
    std::int32_t importSession(std::int32_t session, std::u16string_view layoutDir);

    // Image options; each setter returns the value stored.
    std::int32_t setJoliet(bool on) { return joliet_ = on; }
    std::int32_t joliet() const { return joliet_; }
    std::int32_t setUdfBridge(bool on) { return udfBridge_ = on; }
    std::int32_t udfBridge() const { return udfBridge_; }
    std::int32_t setPostGap(bool on) { return postGap_ = on; } // kept only; it changes nothing
    std::int32_t postGap() const { return postGap_; }
    VolumeId& volumeId() { return volumeId_; }
    std::int32_t setBootImage(const char* path); // null: 0, the setting unchanged
    const char* bootImagePath() const { return bootImage_.path().c_str(); }
    const BootImage& bootImage() const { return bootImage_; }
    std::int32_t setCacheSize(std::int32_t bytes);
    std::int32_t cacheSize() const { return cacheSize_; }
    std::int32_t cachePosition() const { return pipeline_.cachePosition(); }

    // Source-file errors during a burn.
    std::int32_t setSkipFileOnError(bool on) {
        fileErrors_.setSkipFileOnError(on);
        return on;
    }
    std::int32_t skipFileOnError() const { return fileErrors_.skipFileOnError(); }
    std::int32_t setFileErrorSkip(bool skip) {
        fileErrors_.setAnswer(skip);
        return skip;
    }
    std::int32_t fileErrorSkip() const { return fileErrors_.answer(); }
    const char* fileErrorPath() const { return fileErrors_.path(); }
    // Test seam: where source files are read from (the file system by default).
    void setSourceFiles(std::unique_ptr<SourceFiles> files) { sourceFiles_ = std::move(files); }

    // Verification after writing.
    std::int32_t setDataVerification(std::int32_t mode); // returns the mode given
    std::int32_t dataVerification() const { return verifyMode_; }
    void setVerificationEvents(VerificationEvents events) { verifyEvents_ = std::move(events); }
    // The source path of the entry being verified (of the last one after a run), kept for the
    // caller until the next call.
    const char* verifySourcePath();
    // The same text for do_GetFileVerify_TargetPath, in a buffer of its own so that neither
    // export changes what the other returned.
    const char* verifyTargetPath();

    // Planning and writing the image. prepare() answers the planned sectors (0: refused, the
    // layout stays unprepared); the plan is the one the next burn or image build writes.
    // Each operation answers 0 (and calls nothing) while another runs (readyForOperation).
    std::int32_t prepare();
    std::int32_t imageSize() const { return imageSize_.load(); }
    std::shared_ptr<const ImagePlan> plan() const { return plan_; }
    std::int32_t burn(CompletionCallback done, FileErrorCallback fileError, std::int32_t userData,
                      const char* fileErrorLogPath);
    std::int32_t buildIsoImage(const char* isoPath, CompletionCallback done,
                               FileErrorCallback fileError, std::int32_t userData,
                               const char* fileErrorLogPath);
    std::int32_t burnIsoImage(const char* isoPath, CompletionCallback done, std::int32_t userData);
    std::int32_t blocksWritten() const {
        return static_cast<std::int32_t>(pipeline_.blocksWritten());
    }
    void abortBurn();
    // The disc sector where the last burn's image began (0 after an image build).
    std::uint32_t startAddress() const { return startAddress_; }

    // Erasing: starts the erase thread and returns 1; `done(failed, 0)` follows on it.
    std::int32_t eraseDisc(bool quick, CompletionCallback done);
    int eraseState() const;

    // State and the engine's own pending error.
    EngineState state() const { return state_.load(); }
    void setEngineError(EngineError error, std::string path = {}) {
        errors_.set(error, std::move(path));
    }
    PendingEngineError takeEngineError() { return errors_.take(); }

    // One operation at a time: false while a burn, an image build or an erase has not made its
    // completion callback, or the verification after it runs (also when asked from their own
    // callbacks). Otherwise joins the threads of the finished one and answers true. Nothing may
    // change the layout, the plan or the device selection meanwhile: the operations refuse to
    // start, and the exports that would change those refuse too.
    bool readyForOperation();

    // Waits until the threads of the last burn, image build or erase have ended (after their
    // callbacks and the verification).
    void waitForThreads();
    // Stops and joins the engine threads; called before the engine object is freed, and the
    // image engine no longer uses the device after it.
    void stopThreads();

private:
    ImageOptions imageOptions() const;
    bool preparedPlan() const { return layout_.prepared() && plan_ != nullptr; }
    // Each operation starts without the errors an earlier one left, and with its drive waits
    // allowed again.
    void beginOperation();
    // What runs after the completion callback: the verification of `image`, whose data area
    // begins at `dataStart`; nothing when verification is off.
    std::function<void()> verificationOf(std::shared_ptr<WrittenImage> image,
                                         std::uint32_t dataStart, bool imageFile);
    std::int32_t startJob(BurnPipeline::Job job);
    // Whether the layout holds entries whose data an earlier session already put on the disc.
    bool holdsImportedData() const;

    DriveDevice* device_ = nullptr;
    std::unique_ptr<DiscEraser> eraser_;
    LayoutTree layout_;
    bool joliet_ = true;
    bool udfBridge_ = true;
    bool postGap_ = false;
    VolumeId volumeId_;
    BootImage bootImage_;
    std::int32_t cacheSize_ = kDefaultCacheSize;
    FileErrorHandler fileErrors_;
    std::unique_ptr<SourceFiles> sourceFiles_;
    std::shared_ptr<const ImagePlan> plan_;
    std::atomic<std::int32_t> imageSize_{0}; // of the last plan, or of the image file burnt
    std::uint32_t startAddress_ = 0;
    std::uint8_t verifyMode_ = 0;
    VerificationEvents verifyEvents_;
    std::mutex verifyPathMutex_;
    std::string verifySourcePath_; // written by the writer thread
    std::string verifySourcePathShown_;
    std::string verifyTargetPathShown_;

    std::atomic<EngineState> state_{EngineState::Idle};
    EngineErrors errors_;
    // Last: its threads stop before anything they use is freed.
    BurnPipeline pipeline_{state_, errors_};
};

} // namespace dw

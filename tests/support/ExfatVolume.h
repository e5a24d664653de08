#pragma once
// An exFAT volume mounted through FUSE for one test, as a USB stick or an SD card is: it gives
// a file a new inode number when the kernel forgets it (and one per spelling of a name), folds
// letter case, holds no links, refuses renameat2's flags and keeps whole seconds. Mounting it
// takes root, /dev/fuse, a free loop device and the exFAT tools (mkfs.exfat, mount.exfat-fuse,
// which scripts/setup installs); where one is missing, mounted() is false and skipReason() says
// what. mountAgain() brings it back on another loop device, under another device number, as a
// stick plugged in again does.
//
// The owner unmounts it (the destructor does) before the folder that holds its image goes.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class ExfatVolume {
public:
    // The image (`megabytes` long) and the mount point go into `work`.
    explicit ExfatVolume(const std::filesystem::path& work, int megabytes = 256)
        : image_(work / "exfat.img"), mountPoint_(work / "exfat") {
        if (::geteuid() != 0) {
            skipReason_ = "mounting an exFAT volume through FUSE takes root";
            return;
        }
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            skipReason_ = "no /dev/fuse to mount an exFAT volume through";
            return;
        }
        for (const char* tool : {"mkfs.exfat", "mount.exfat-fuse", "losetup", "umount"}) {
            if (!onPath(tool)) {
                skipReason_ = std::string("no ") + tool + " (scripts/setup installs it)";
                return;
            }
        }
        std::error_code ec;
        std::filesystem::create_directories(mountPoint_, ec);
        if (run("truncate -s " + std::to_string(megabytes) + "M " + quoted(image_)) != 0 ||
            run("mkfs.exfat " + quoted(image_)) != 0) {
            skipReason_ = "mkfs.exfat could not make an image";
            return;
        }
        mount();
    }

    ~ExfatVolume() { unmount(); }
    ExfatVolume(const ExfatVolume&) = delete;
    ExfatVolume& operator=(const ExfatVolume&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& skipReason() const { return skipReason_; }
    const std::filesystem::path& path() const { return mountPoint_; }

    // Unmounts it and mounts it again on another loop device: true when it is mounted again.
    bool mountAgain() {
        const std::string previous = loopDevice_;
        unmount(false);
        mount();
        if (!previous.empty())
            run("losetup -d " + quoted(previous));
        return mounted_;
    }

    // Drops the kernel's cached folder entries and inodes, as memory pressure does: FUSE then
    // numbers every file anew at its next look-up. Needs root (it is, when mounted).
    static void forgetCachedInodes() {
        ::sync();
        if (std::FILE* drop = std::fopen("/proc/sys/vm/drop_caches", "w")) {
            std::fputs("2", drop);
            std::fclose(drop);
        }
    }

private:
    static std::string quoted(const std::filesystem::path& path) {
        std::string text = "'";
        for (const char c : path.string())
            text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return text + "'";
    }

    static int run(const std::string& command) {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static bool onPath(const char* tool) { return run(std::string("command -v ") + tool) == 0; }

    void mount() {
        // A loop device of its own, so that a new mount comes under another device number.
        std::string device;
        if (std::FILE* out =
                ::popen(("losetup -f --show " + quoted(image_) + " 2>/dev/null").c_str(), "r")) {
            char line[256] = {};
            if (std::fgets(line, sizeof line, out))
                device = line;
            ::pclose(out);
        }
        while (!device.empty() && (device.back() == '\n' || device.back() == ' '))
            device.pop_back();
        if (device.empty()) {
            skipReason_ = "no free loop device for the exFAT image";
            return;
        }
        loopDevice_ = device;
        if (run("mount.exfat-fuse " + quoted(device) + " " + quoted(mountPoint_)) != 0) {
            skipReason_ = "mount.exfat-fuse could not mount the image";
            run("losetup -d " + quoted(device));
            loopDevice_.clear();
            return;
        }
        mounted_ = true;
    }

    void unmount(bool freeLoop = true) {
        if (mounted_) {
            ::sync();
            // A lazy unmount as a last resort, so that the test's folder can go.
            if (run("umount " + quoted(mountPoint_)) != 0)
                run("umount -l " + quoted(mountPoint_));
            mounted_ = false;
        }
        if (freeLoop && !loopDevice_.empty()) {
            run("losetup -d " + quoted(loopDevice_));
            loopDevice_.clear();
        }
    }

    std::filesystem::path image_;
    std::filesystem::path mountPoint_;
    std::string loopDevice_;
    std::string skipReason_;
    bool mounted_ = false;
};

} // namespace testsupport

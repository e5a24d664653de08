/*
 * Writes the backup index file in three steps. First it removes any temp files left under the
 * plan's index names. Then it writes the header line and every indexed row into a new text file,
 * in chunks of about one MiB. Last it packs that text into an encrypted zip that replaces it by
 * rename. If packing fails, the plain text stays as the index. Only an unusable name, a failed
 * text write or a final file that is not a regular file leaves the result incomplete.
 */
#include "job/plan/BackupIndexWriter.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace job {

namespace {

// The buffer is written out once it holds 1 << 20 = 1,048,576 bytes, so memory stays near one
// chunk however many rows the plan has.
constexpr std::size_t kFlushSize = 1 << 20;

std::string errnoText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

// Writes everything or reports the error.
bool writeAll(int fd, const std::string& data, int& error) {
    // write may store fewer bytes than asked, so the loop goes on from `done` until the whole
    // string is out; an empty string writes nothing and succeeds.
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal that interrupted the call is not an error: the same write is tried again.
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void removeIfPresent(const std::string& path) {
    // An empty name stands for no file; a failed unlink (for example, no such file) is ignored.
    if (!path.empty())
        ::unlink(path.c_str());
}

struct ZipDiscarder {
    // zip_discard drops an archive without writing it, so an early return from compress leaves no
    // archive file behind.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

void pumpEvents(zip_t*, double, void* progress) {
    // The completion fraction libzip passes is ignored; each callback only lets the program's
    // events through while the archive is written.
    static_cast<PlanProgress*>(progress)->letEventsThrough();
}

} // namespace

bool BackupIndexWriter::writeText(const IndexWriteRequest& request, std::string& failure) {
    const std::string& path = request.names.indexTextPath;
    // O_EXCL fails on an existing file and O_NOFOLLOW on a symbolic link, which is why write
    // deletes the temp files first; 0600 leaves the file to its owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = errnoText("cannot create the index text", errno);
        return false;
    }
    std::string buffer;
    buffer.reserve(kFlushSize + 4096);
    int error = 0;
    bool ok = true;
    if (request.header != nullptr)
        indextext::appendHeaderLine(buffer, *request.header);
    std::optional<EventPassPacer> pacer;
    if (request.progress != nullptr)
        pacer.emplace(*request.progress);
    // The pacer counts every row, indexed or not, so its pace follows the plan rather than the
    // output.
    for (const PlanRow& row : request.rows) {
        if (pacer)
            pacer->countRows();
        if (!indextext::isIndexed(row))
            continue;
        indextext::appendRowLine(buffer, row);
        // A failed chunk write stops the loop; the remainder is not written and `error` keeps the
        // write's errno.
        if (buffer.size() >= kFlushSize) {
            ok = writeAll(fd, buffer, error);
            buffer.clear();
            if (!ok)
                break;
        }
    }
    if (ok)
        ok = writeAll(fd, buffer, error);
    // A close error is reported only when every write succeeded, so the first error is the one in
    // `failure`.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        failure = errnoText("cannot write the index text", error);
    return ok;
}

bool BackupIndexWriter::compress(const IndexWriteRequest& request) {
    const IndexNames& names = request.names;
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscarder> archive(
        zip_open(names.indexArchivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!archive)
        return false;
    // The source covers the whole text file (start 0, length -1); libzip reads it only when the
    // archive is closed.
    zip_source_t* source = zip_source_file(archive.get(), names.indexTextPath.c_str(), 0, -1);
    if (source == nullptr)
        return false;
    const zip_int64_t entry =
        zip_file_add(archive.get(), names.indexName.c_str(), source, ZIP_FL_ENC_UTF_8);
    // Until zip_file_add succeeds the source belongs to the caller and has to be freed here; after
    // that the archive owns it.
    if (entry < 0) {
        zip_source_free(source);
        return false;
    }
    const auto index = static_cast<zip_uint64_t>(entry);
    // Deflate at level 9 and AES-256 under the archive password; a failure returns with the
    // unique_ptr discarding the archive.
    if (zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_encryption(archive.get(), index, ZIP_EM_AES_256, request.password.c_str()) !=
            0)
        return false;
    // With 0.001 the callback runs at about every tenth of a percent of the close.
    if (request.progress != nullptr)
        zip_register_progress_callback_with_state(archive.get(), 0.001, pumpEvents, nullptr,
                                                  request.progress);
    // zip_close compresses and writes everything; on failure the archive stays open and the
    // unique_ptr discards it.
    if (zip_close(archive.get()) != 0)
        return false;
    archive.release(); // closed: zip_close freed it
    return true;
}

IndexWriteResult BackupIndexWriter::write(const IndexWriteRequest& request) {
    IndexWriteResult result;
    const IndexNames& names = request.names;
    // A name the job cannot yield fails before any file is touched.
    if (!names.usable()) {
        result.failure = "the job name cannot be part of the index file name";
        return result;
    }
    // Leftovers of an earlier run would make the exclusive creates below fail.
    deleteTempFiles(names);
    // The final index has its header line even when every row was pruned.
    if (request.rows.empty() && request.header == nullptr) {
        result.failure = "the plan has no rows";
        return result;
    }
    // A partly written text is removed, so a failed write leaves no index file.
    if (!writeText(request, result.failure)) {
        removeIfPresent(names.indexTextPath);
        return result;
    }
    if (compress(request)) {
        // rename replaces the text in one step, so the index file is never missing.
        if (::rename(names.indexArchivePath.c_str(), names.indexTextPath.c_str()) == 0)
            result.compressed = true;
    }
    // After a successful rename this finds nothing; after a failed pack it removes the partial
    // archive.
    removeIfPresent(names.indexArchivePath);
    struct stat st {};
    // lstat, not stat: a symbolic link at the index path does not count as the index file.
    if (::lstat(names.indexTextPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.failure = errnoText("the index file is missing", errno);
        return result;
    }
    // The size of the file that stays: the archive when packing worked, else the plain text.
    result.size = st.st_size;
    result.complete = true;
    return result;
}

void BackupIndexWriter::deleteTempFiles(const IndexNames& names) {
    // Unusable names never named a file, so there is nothing to delete.
    if (!names.usable())
        return;
    removeIfPresent(names.indexTextPath);
    removeIfPresent(names.indexArchivePath);
}

} // namespace job

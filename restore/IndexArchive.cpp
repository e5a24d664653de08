#include "restore/IndexArchive.h"

#include "restore/IndexTextParser.h"
#include "restore/SourceFile.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <zip.h>

namespace restore {

namespace {

// libzip reads the archive through this source, so an archive on a disc is read where it is.
class ArchiveSource {
public:
    explicit ArchiveSource(const SourceFile& file) : file_(file) { zip_error_init(&error_); }
    ~ArchiveSource() { zip_error_fini(&error_); }
    ArchiveSource(const ArchiveSource&) = delete;
    ArchiveSource& operator=(const ArchiveSource&) = delete;

    static zip_int64_t call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<ArchiveSource*>(self)->answer(data, length, command);
    }

private:
    zip_int64_t answer(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            offset_ = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            int error = 0;
            const std::int64_t n = file_.read(
                offset_, {static_cast<char*>(data), static_cast<std::size_t>(length)}, error);
            if (n < 0) {
                zip_error_set(&error_, ZIP_ER_READ, error);
                return -1;
            }
            offset_ += n;
            return n;
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = static_cast<zip_uint64_t>(file_.size());
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t to = zip_source_seek_compute_offset(
                static_cast<zip_uint64_t>(offset_), static_cast<zip_uint64_t>(file_.size()), data,
                length, &error_);
            if (to < 0)
                return -1;
            offset_ = to;
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return offset_;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    const SourceFile& file_;
    std::int64_t offset_ = 0;
    zip_error_t error_;
};

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// The entry named exactly `name`: its index, or -1 when the archive holds none or several.
zip_int64_t soleEntryNamed(zip_t* zip, const QByteArray& name) {
    zip_int64_t found = -1;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        if (entry == nullptr || name != entry)
            continue;
        if (found >= 0)
            return -1; // which of them is the index cannot be told
        found = i;
    }
    return found;
}

} // namespace

bool readIndexEntry(const SourceFile& archive, const QString& entryName, const QString& password,
                    const ArchiveBytesSink& sink, const ArchiveSizeSink& entrySize) {
    // An index archive is compressed text: one larger than the text may be is not one, and
    // its directory alone could take more memory than a real index.
    if (archive.size() > kMaxIndexTextBytes)
        return false;
    ArchiveSource reader(archive);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(&ArchiveSource::call, &reader, &error);
    zip_error_fini(&error);
    if (source == nullptr)
        return false;
    zip_error_init(&error);
    std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!zip) {
        zip_source_free(source);
        return false;
    }
    const zip_int64_t index = soleEntryNamed(zip.get(), entryName.toUtf8());
    if (index < 0)
        return false;
    // An entry whose encryption libzip cannot read is refused before it is opened: libzip
    // 1.7 leaks the entry's reader when opening one fails for that reason.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_ENCRYPTION_METHOD) ||
        !zip_encryption_method_supported(stat.encryption_method, 0))
        return false;
    const QByteArray secret = password.toUtf8();
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index_encrypted(
        zip.get(), static_cast<zip_uint64_t>(index), 0, secret.constData()));
    if (!entry)
        return false;
    if (entrySize && (stat.valid & ZIP_STAT_SIZE) != 0)
        entrySize(static_cast<std::int64_t>(
            std::min<zip_uint64_t>(stat.size, static_cast<zip_uint64_t>(kMaxIndexTextBytes))));
    std::vector<char> buffer(256 * 1024);
    while (true) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!sink({buffer.data(), static_cast<std::size_t>(n)}))
            return false;
    }
    // The check of the data's CRC or authentication code comes with the end of the entry.
    return zip_fclose(entry.release()) == 0;
}

} // namespace restore

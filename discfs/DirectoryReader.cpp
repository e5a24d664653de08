/*
 * Reads one directory extent in chunks of up to 32 sectors and decodes every record of each sector
 * into EntryCollector. The collector skips self, parent and associated records, checks names and
 * bounds, and joins the parts of a multi-extent file into one entry. Any bad size, bound or record
 * ends the read with a Damaged error instead of a partial list, and finish() rejects a file whose
 * last part never arrived.
 */
#include "DirectoryReader.h"

#include "discfs/DirectoryRecord.h"

#include <algorithm>
#include <optional>

namespace discfs {

namespace {

constexpr std::uint32_t kSectorsPerRead = 32;

DiscError damaged(std::string detail) {
    return discError(DiscErrorKind::Damaged, std::move(detail));
}

// Turns the records of one directory into entries, joining multi-extent files.
class EntryCollector {
public:
    EntryCollector(std::uint32_t volumeSectors, NameEncoding names)
        : volumeSectors_(volumeSectors), names_(names) {}

    DiscResult<void> add(const DirectoryRecord& record) {
        if (record.isSelf() || record.isParent() || record.isAssociated())
            return {};
        std::string name = decodeRecordName(record.identifier, names_);
        if (name.empty())
            return damaged("a directory record without a name");
        // Neither tree allows them, and a path could not name the entry.
        if (name.find_first_of("\\/") != std::string::npos)
            return damaged("the name \"" + name + "\" holds a path separator");
        if (!record.fitsVolume(volumeSectors_))
            return damaged("\"" + name + "\" lies outside the volume");
        // The data begins after the extended-attribute sectors, so those sectors are added to the
        // recorded extent.
        const DiscExtent extent{record.extent + record.extendedAttributeSectors, record.dataLength};
        // The parts of one file must follow each other under the same name; a different name in
        // between is reported as damage.
        if (pending_ && pending_->name != name)
            return damaged("the parts of \"" + pending_->name + "\" are not together");
        if (!pending_) {
            // The limit is checked only when a new entry starts, so the extra parts of a file do
            // not count toward it.
            if (entries_.size() >= kMaxDirectoryEntries)
                return damaged("a directory of more than " + std::to_string(kMaxDirectoryEntries) +
                               " entries");
            pending_.emplace();
            pending_->name = std::move(name);
            pending_->isFolder = record.isDirectory();
            pending_->modifiedUtc = record.recorded.utcSeconds();
        }
        if (pending_->extents.size() >= kMaxFileExtents)
            return damaged("\"" + pending_->name + "\" has too many parts");
        pending_->extents.push_back(extent);
        // Folders keep a size of 0, while a file's size is the 64-bit sum of all its parts.
        if (!pending_->isFolder)
            pending_->size += record.dataLength;
        // A unit size or gap on any part marks the whole entry interleaved.
        if (record.fileUnitSize != 0 || record.interleaveGap != 0)
            pending_->interleaved = true;
        // An entry is finished at its last part, the one without the multi-extent flag; a folder
        // is finished at once even when it carries the flag.
        if (!record.isMultiExtent() || pending_->isFolder) {
            entries_.push_back(std::move(*pending_));
            pending_.reset();
        }
        return {};
    }

    DiscResult<std::vector<DirectoryEntry>> finish() {
        if (pending_)
            return damaged("the last part of \"" + pending_->name + "\" is missing");
        return std::move(entries_);
    }

private:
    std::uint32_t volumeSectors_;
    NameEncoding names_;
    std::vector<DirectoryEntry> entries_;
    std::optional<DirectoryEntry> pending_;
};

} // namespace

DiscResult<std::vector<DirectoryEntry>> DirectoryReader::read(const DiscExtent& directory) {
    // The length is checked before any read, so an absurd recorded length fails instead of driving
    // the sector count and the loop.
    if (directory.length > kMaxDirectoryBytes)
        return damaged("a directory of " + std::to_string(directory.length) + " bytes");
    // The count is rounded up; for example, a length of one sector plus one byte takes 2 sectors.
    const std::uint32_t sectors = static_cast<std::uint32_t>(
        (std::uint64_t{directory.length} + kSectorSize - 1) / kSectorSize);
    // The sum is done in 64 bits, so a sector near the top of the range cannot wrap past the
    // check.
    if (std::uint64_t{directory.sector} + sectors > volumeSectors_)
        return damaged("a directory outside the volume");

    EntryCollector collector(volumeSectors_, names_);
    // The buffer is sized once for the largest chunk and reused for each chunk.
    std::vector<std::uint8_t> buffer(std::size_t{std::min(sectors, kSectorsPerRead)} * kSectorSize);
    for (std::uint32_t done = 0; done < sectors;) {
        const std::uint32_t count = std::min(sectors - done, kSectorsPerRead);
        const std::span<std::uint8_t> chunk(buffer.data(), std::size_t{count} * kSectorSize);
        if (auto read = source_.read(directory.sector + done, chunk); !read)
            return read.error();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t sectorStart = std::uint64_t{done + i} * kSectorSize;
            // The directory's last sector counts only up to its length.
            const std::size_t used =
                std::min<std::uint64_t>(kSectorSize, directory.length - sectorStart);
            // For a length of one sector plus 100 bytes, sector 0 uses every byte and sector 1
            // only its first 100, so the padding past the length is never decoded.
            const auto sector = chunk.subspan(std::size_t{i} * kSectorSize, used);
            for (std::size_t offset = 0;;) {
                const DecodedRecord decoded = decodeDirectoryRecord(sector, offset);
                // EndOfSector ends only this sector, and the next sector is decoded again from
                // offset 0.
                if (decoded.check == RecordCheck::EndOfSector)
                    break;
                // The message names the sector by its absolute number on the disc.
                if (decoded.check != RecordCheck::Ok)
                    return damaged(std::string(recordCheckText(decoded.check)) + " in sector " +
                                   std::to_string(directory.sector + done + i));
                if (auto added = collector.add(decoded.record); !added)
                    return added.error();
                // The offset moves on by the record's own recorded length.
                offset += decoded.record.length;
            }
        }
        done += count;
    }
    // finish() catches a multi-extent file that was still open when the directory ended.
    return collector.finish();
}

} // namespace discfs

/*
 * Builds a DiscError's message from a fixed phrase for its kind, followed by ": " and the detail
 * when there is one. For example, NotFound with the detail "\A\b.txt" reads "not found on the
 * disc: \A\b.txt".
 */
#include "DiscError.h"

namespace discfs {

namespace {

const char* kindText(DiscErrorKind kind) {
    switch (kind) {
    case DiscErrorKind::NoDisc:
        return "no disc in the drive";
    case DiscErrorKind::NotReadable:
        return "the disc holds no readable volume";
    case DiscErrorKind::ReadFailed:
        return "the disc could not be read";
    case DiscErrorKind::Damaged:
        return "the disc's file system is damaged";
    case DiscErrorKind::MediumChanged:
        return "the disc was changed";
    case DiscErrorKind::NotFound:
        return "not found on the disc";
    case DiscErrorKind::NotAFile:
        return "a folder, not a file";
    case DiscErrorKind::NotAFolder:
        return "a file, not a folder";
    case DiscErrorKind::Unsupported:
        return "not supported by the disc reader";
    }
    // Reached only for a value outside the enumeration.
    return "disc error";
}

} // namespace

std::string DiscError::text() const {
    std::string out = kindText(kind);
    if (!detail.empty())
        out += ": " + detail;
    return out;
}

} // namespace discfs

#pragma once
// The name of a directory record as people see it, in UTF-8: Joliet identifiers are UCS-2
// (UTF-16) big-endian, plain ISO 9660 identifiers 8-bit. Shared by the disc reader and the
// engine's session import.
//
// Both lose a version suffix (";1") and trailing dots: writers add a "." to file names that
// have none (ISO 9660 requires one), and the file systems of both desktop platforms drop it.

#include <cstdint>
#include <span>
#include <string>

namespace discfs {

enum class NameEncoding {
    Joliet, // UCS-2 big-endian
    Iso,    // 8-bit: UTF-8 when valid, else Latin-1
};

std::string decodeRecordName(std::span<const std::uint8_t> identifier, NameEncoding encoding);

// `name` without a ";digits" version suffix and without trailing dots; neither takes a name's
// first character.
std::string withoutVersionAndDots(std::string name);

} // namespace discfs

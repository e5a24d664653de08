#pragma once
// The name of a directory record as people see it, in UTF-8: Joliet identifiers are UCS-2
// (UTF-16) big-endian, plain ISO 9660 identifiers 8-bit.
//
// A plain ISO 9660 name loses its version suffix (";1"); a Joliet name keeps it, as a name of
// Linux may end in ";" and digits. Every other character stays, trailing dots included: a name
// is looked up as it was recorded (DiscNames holds the rules of matching and showing).

#include <cstdint>
#include <span>
#include <string>

namespace discfs {

enum class NameEncoding {
    Joliet, // UCS-2 big-endian
    Iso,    // 8-bit: UTF-8 when valid, else Latin-1
};

std::string decodeRecordName(std::span<const std::uint8_t> identifier, NameEncoding encoding);

// `name` without a ";digits" version suffix; a name that is nothing else (";1") stays.
std::string withoutVersion(std::string name);

} // namespace discfs

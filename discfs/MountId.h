#pragma once
// The mount identifier text that the programs' recorder list parses for a drive's name, made
// up from the drive's INQUIRY strings in the form Windows gives a SCSI CD-ROM:
// "\??\SCSI#CdRom&Ven_<vendor>&Prod_<product>&Rev_<revision>#<instance>".

#include <string>
#include <string_view>

namespace discfs {

// Blanks at both ends are dropped and inner blanks become "_"; "#" and "&", which separate the
// identifier's parts, become "_" too. The revision is made one word: its blanks, "_", "#" and
// "&" are left out, and an empty one reads "0". `instance` is the last part (the SCSI address).
std::string synthesizeMountId(std::string_view vendor, std::string_view product,
                              std::string_view revision, std::string_view instance);

} // namespace discfs

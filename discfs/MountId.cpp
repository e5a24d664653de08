#include "MountId.h"

namespace discfs {

namespace {

std::string field(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(' ');
    std::string out(text.substr(begin, end - begin + 1));
    for (char& c : out)
        if (c == ' ' || c == '#' || c == '&' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return out;
}

} // namespace

std::string synthesizeMountId(std::string_view vendor, std::string_view product,
                              std::string_view revision, std::string_view instance) {
    return "\\??\\SCSI#CdRom&Ven_" + field(vendor) + "&Prod_" + field(product) + "&Rev_" +
           field(revision) + "#" + field(instance);
}

} // namespace discfs

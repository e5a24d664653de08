#include "MountId.h"

namespace discfs {

namespace {

bool separates(char c) {
    return c == ' ' || c == '#' || c == '&' || static_cast<unsigned char>(c) < 0x20;
}

std::string field(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(' ');
    std::string out(text.substr(begin, end - begin + 1));
    for (char& c : out)
        if (separates(c))
            c = '_';
    return out;
}

// The reader of the identifier takes the revision to be its last word and drops it: a
// revision of several words, or none, would cost the product's name a word.
std::string revisionWord(std::string_view revision) {
    std::string out;
    for (char c : revision)
        if (!separates(c) && c != '_')
            out += c;
    return out.empty() ? "0" : out;
}

} // namespace

std::string synthesizeMountId(std::string_view vendor, std::string_view product,
                              std::string_view revision, std::string_view instance) {
    return "\\??\\SCSI#CdRom&Ven_" + field(vendor) + "&Prod_" + field(product) + "&Rev_" +
           revisionWord(revision) + "#" + field(instance);
}

} // namespace discfs

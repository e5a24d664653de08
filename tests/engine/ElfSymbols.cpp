/*
 * Reads a whole file into memory and walks its 64-bit ELF section headers, collecting the names of
 * defined symbols from each dynamic symbol table. Each header and entry is copied out through a
 * bounds-checked read, and one that would run past the buffer turns the whole result empty.
 */
#include "ElfSymbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

template <typename T>
bool readAt(const std::vector<char>& bytes, std::size_t offset, T& out) {
    // Subtracting instead of adding keeps offset + sizeof(T) from wrapping around for huge
    // offsets.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, bytes.data() + offset, sizeof(T));
    return true;
}

} // namespace

std::vector<std::string> definedDynamicSymbols(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    Elf64_Ehdr header{};
    if (!readAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (!readAt(bytes, header.e_shoff + i * header.e_shentsize, sections[i]))
            return {};
    std::vector<std::string> names;
    for (const Elf64_Shdr& section : sections) {
        // For a dynamic symbol table, sh_link is the index of its string table.
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        if (strings.sh_offset > bytes.size() || bytes.size() - strings.sh_offset < strings.sh_size)
            return {};
        for (std::size_t i = 0; i < section.sh_size / sizeof(Elf64_Sym); ++i) {
            Elf64_Sym symbol{};
            if (!readAt(bytes, section.sh_offset + i * sizeof(Elf64_Sym), symbol))
                return {};
            // Imported (undefined) symbols and entries without a name are skipped.
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0 ||
                symbol.st_name >= strings.sh_size)
                continue;
            const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
            // strnlen stops at the table's end when a name lacks its terminator.
            names.emplace_back(name, strnlen(name, strings.sh_size - symbol.st_name));
        }
    }
    return names;
}

} // namespace testing_support

#include "GeneratedTree.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace roadtest {

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// Text that differs by its seed, `bytes` long.
std::string textOf(const std::string& seed, std::size_t bytes) {
    std::string text;
    text.reserve(bytes);
    for (std::size_t line = 0; text.size() < bytes; ++line)
        text += seed + " line " + std::to_string(line) + '\n';
    text.resize(bytes);
    return text;
}

} // namespace

void writePatternFile(const fs::path& file, std::int64_t bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::vector<std::uint64_t> block(512 * 1024); // 4 MiB
    const std::int64_t blockBytes = static_cast<std::int64_t>(block.size() * 8);
    for (std::int64_t at = 0; at < bytes; at += blockBytes) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            const std::uint64_t position = static_cast<std::uint64_t>(at) + i * 8;
            block[i] =
                (position * 0x9E3779B97F4A7C15ull) ^ (position >> 17) ^ 0x5851F42D4C957F2Dull;
        }
        const std::int64_t n = std::min(blockBytes, bytes - at);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
    }
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

GeneratedTree generateTree(const fs::path& folder) {
    GeneratedTree out;
    out.largeFile = folder / "large" / "Road movie.bin";
    out.tree = folder / "Road tree";
    const fs::path& t = out.tree;

    // Names in several scripts.
    writeFile(t / "Ærø Ünïcødé" / "ñandú.txt", textOf("ñandú", 1200));
    writeFile(t / "日本語のフォルダ" / "ファイル.txt", textOf("ファイル", 3000));
    writeFile(t / "Ελληνικά κείμενα.txt", textOf("Ελληνικά", 777));
    writeFile(t / "Кириллица" / "файл с пробелами.dat", textOf("файл", 70'000));

    // Folders nested deeper than a disc's path rules allow, under names longer than its
    // name rules allow.
    fs::path deep = t / "deep";
    for (int level = 1; level <= 10; ++level)
        deep /= "Level " + std::to_string(level) +
                " of a folder whose name is longer than the one hundred and seven characters "
                "that a name on a disc may have";
    writeFile(deep / ("A file at the bottom with a name of more than one hundred and seven "
                      "characters, which the disc shortens but the restore gives back.txt"),
              textOf("bottom", 4096));
    writeFile(t / "deep" / "shallow.txt", textOf("shallow", 10));

    // Empty files and folders, and folders that hold only empty folders.
    writeFile(t / "empty.txt", "");
    writeFile(t / "Kept" / "empty too.log", "");
    for (const char* empty : {"Empty folder", "Nested/Empty inside/Emptier", "Kept/Empty"}) {
        fs::create_directories(t / empty);
        out.emptyFolders.push_back(empty);
    }
    out.emptyFolders.push_back("Nested/Empty inside");
    out.emptyFolders.push_back("Nested");

    // Names that differ only in case, each with its own bytes.
    writeFile(t / "Case" / "Report.txt", "Report");
    writeFile(t / "Case" / "report.txt", "report, lower case");
    writeFile(t / "Case" / "REPORT.TXT", "REPORT IN CAPITALS");
    writeFile(t / "Case" / "Notes" / "a.txt", "folder Notes");
    writeFile(t / "Case" / "notes" / "a.txt", "folder notes");
    // Names that differ only in trailing dots (the engine's dot rule gives a file without a dot
    // one), each with its own bytes.
    writeFile(t / "Dots" / "x.txt", "no dot at the end");
    writeFile(t / "Dots" / "x.txt.", "a dot at the end.");
    writeFile(t / "Dots" / "z", "no dot");
    writeFile(t / "Dots" / "z..", "two dots");
    writeFile(t / "Dots" / "F" / "a.txt", "folder F");
    writeFile(t / "Dots" / "F." / "a.txt", "folder F.");

    // A name the index cannot hold: left out by the planner after it asked.
    writeFile(t / "Odd" / "back\\slash.txt", "left out");
    writeFile(t / "Odd" / "fine.txt", "kept");
    out.unindexable.push_back("Odd/back\\slash.txt");

    // Some bulk across several files.
    for (int i = 0; i < 12; ++i)
        writeFile(t / "Bulk" / ("part " + std::to_string(i) + ".bin"),
                  textOf("bulk " + std::to_string(i), 50'000 + 37'000 * i));

    writePatternFile(out.largeFile, kLargeFileBytes);
    return out;
}

} // namespace roadtest

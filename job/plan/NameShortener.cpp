/*
 * Shortens last name components that are over the disc limit, and carries each shortened folder
 * component into the rows that follow it. run walks the rows in order and checks for Stop at each
 * one. The limit is 103 bytes for pieces and 107 otherwise. shortenIfLonger numbers each new name
 * from the context's shared counter and records the former name as the origin.
 */
#include "job/plan/NameShortener.h"

#include "base/Utf.h"
#include "job/plan/DiscPath.h"

#include <cstdio>
#include <optional>

namespace job {

namespace {

constexpr std::size_t kHeadCharacters = 50;
constexpr std::size_t kTailCharacters = 10;

// Byte offset where the last `count` characters of `text` begin.
std::size_t tailStart(std::string_view text, std::size_t count) {
    std::size_t pos = text.size();
    while (count > 0 && pos > 0) {
        --pos;
        // Steps back over UTF-8 continuation bytes (10xxxxxx). For "aé" (61 C3 A9) with count 1,
        // pos goes 3, 2, 1, and the tail starts at byte 1.
        while (pos > 0 && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
            --pos;
        --count;
    }
    return pos;
}

// Byte length of the first `count` characters of `text`.
std::size_t headLength(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    while (count > 0 && pos < text.size()) {
        // decodeUtf8 moves pos past one character. Text shorter than `count` characters gives its
        // whole length.
        base::decodeUtf8(text, pos);
        --count;
    }
    return pos;
}

void keepOrigin(PlanRow& row) {
    if (row.originName.empty())
        row.originName = row.name;
}

} // namespace

std::string NameShortener::shortLeaf(std::string_view leaf, int counter) {
    char number[16];
    // Six digits with zero padding: counter 42 gives "-000042-".
    std::snprintf(number, sizeof number, "-%06d-", counter);
    std::string out(leaf.substr(0, headLength(leaf, kHeadCharacters)));
    out += number;
    out += leaf.substr(tailStart(leaf, kTailCharacters));
    return out;
}

std::string NameShortener::shortenIfLonger(PlanRow& row, std::size_t limit) {
    const std::string_view leaf = row.name.leaf();
    if (leaf.size() <= limit)
        return {};
    // Incremented before use, so every shortened name in one context gets its own number.
    ++context_.shortNameCounter;
    keepOrigin(row);
    std::string newLeaf = shortLeaf(leaf, context_.shortNameCounter);
    std::string own = newLeaf;
    if (row.type == PlanRowType::Folder)
        own += discpath::kSeparator;
    // Reuses the parent's shared string and keeps the separator that ends a folder name.
    row.name = DiscName(row.name.sharedParent(), own);
    return newLeaf;
}

bool NameShortener::run(std::vector<PlanRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (context_.host.yieldAndCheckStop())
            return false;
        PlanRow& row = rows[i];
        const std::size_t limit =
            row.type == PlanRowType::Piece ? kPieceNameLengthLimit : kNameLengthLimit;
        if (row.name.leaf().size() <= limit)
            continue;
        const std::string oldLeaf(row.name.leaf());
        const std::string newLeaf = shortenIfLonger(row, limit);
        if (row.type != PlanRowType::Folder)
            continue;
        // The rows that follow take the new component while their names hold the old one.
        std::optional<ParentRewrite> rewrite;
        std::string name;
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            PlanRow& inner = rows[j];
            name = inner.name;
            const std::size_t pos = name.find(oldLeaf);
            // The rows inside the folder come directly after it, so the first row without the old
            // component ends the walk.
            if (pos == std::string::npos)
                break;
            keepOrigin(inner);
            // The old component lies wholly in the folder part when its end is within the parent's
            // length. Otherwise the full name is edited as text.
            if (pos + oldLeaf.size() <= inner.name.parent().size()) {
                // Within the folder part: the rows of one folder keep sharing its string.
                if (!rewrite)
                    rewrite.emplace(oldLeaf.size(), newLeaf);
                rewrite->apply(inner.name, pos);
            } else {
                inner.name = name.replace(pos, oldLeaf.size(), newLeaf);
            }
        }
    }
    return true;
}

} // namespace job

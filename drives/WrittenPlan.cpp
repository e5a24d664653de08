/*
 * Keeps the written disc numbers in one set and the passed piece numbers in a set per split
 * folder.
 */
#include "drives/WrittenPlan.h"

#include <algorithm>

namespace drives {

void WrittenPlan::clear() {
    discs_.clear();
    passedPieces_.clear();
}

bool WrittenPlan::complete(int discCount) const {
    // E.g. discs {1, 2, 3} of 3: firstUnwritten is 4, so the plan is complete.
    return discCount > 0 && firstUnwritten(discCount) > discCount;
}

int WrittenPlan::firstUnwritten(int discCount, int from) const {
    int disc = std::max(from, 1);
    while (disc <= discCount && written(disc))
        ++disc;
    return disc;
}

bool WrittenPlan::piecePassed(const std::string& splitFolder, int number, int pieceCount) {
    std::set<int>& passed = passedPieces_[splitFolder];
    // A repeated piece number counts once.
    passed.insert(number);
    return pieceCount > 0 && static_cast<int>(passed.size()) >= pieceCount;
}

} // namespace drives

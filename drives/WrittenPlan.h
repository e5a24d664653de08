#pragma once
// What of the current plan is on discs: the numbers of the discs written successfully and the
// pieces of split files that passed verification. An interrupted backup goes on with it, so a
// backup counts as finished only once every disc of the plan is written, and a split file
// loses its archive state only once every piece of it has passed, whichever run wrote them.
// Emptied when a plan is collected and when its backup is finished.

#include <map>
#include <set>
#include <string>

namespace drives {

class WrittenPlan {
public:
    void clear();

    void discWritten(int disc) { discs_.insert(disc); }
    bool written(int disc) const { return discs_.count(disc) != 0; }
    // Every disc 1 to discCount is written (a plan of no disc never is).
    bool complete(int discCount) const;
    // The lowest disc of `from` to discCount not written yet; discCount + 1 when all are.
    int firstUnwritten(int discCount, int from = 1) const;

    // Piece `number` of the split file whose pieces lie in the folder `splitFolder` (its
    // name on disc) passed; true when all `pieceCount` pieces of that file now have.
    bool piecePassed(const std::string& splitFolder, int number, int pieceCount);

private:
    std::set<int> discs_;
    std::map<std::string, std::set<int>> passedPieces_;
};

} // namespace drives

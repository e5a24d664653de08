#pragma once
// "Randomize Items Order": each item in turn, from the first, moves to a position drawn
// at random (the items are planned onto discs in grid order, so this changes which
// files share a disc). A draw that rounds to 0 moves nothing.

#include "job/JobServices.h"

#include <functional>
#include <vector>

namespace job {

class BackupJob;

// Numbers in [0, 1).
using RandomSource = std::function<double()>;

// A source that is never seeded, so the shuffles repeat from one run to the next.
RandomSource defaultRandomSource();

// x rounded to the nearest whole number, a half to the even neighbour.
long long roundHalfEven(double x);

// The order the shuffle gives n rows: position i holds the row that was at order[i].
std::vector<int> shuffleOrder(int n, const RandomSource& random);

class ContentsShuffle {
public:
    ContentsShuffle(const JobServices& services, BackupJob& job,
                    RandomSource random = defaultRandomSource());

    void randomizeContents();

private:
    JobServices services_;
    BackupJob& job_;
    RandomSource random_;
};

} // namespace job

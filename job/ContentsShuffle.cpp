#include "job/ContentsShuffle.h"

#include "core/program/FlagGuard.h"
#include "core/program/UiGate.h"
#include "core/system/EventPump.h"
#include "job/BackupJob.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>

namespace job {

RandomSource defaultRandomSource() {
    auto engine = std::make_shared<std::mt19937>();
    return [engine] {
        return std::generate_canonical<double, 53>(*engine);
    };
}

long long roundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;
    auto whole = static_cast<long long>(below);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0))
        ++whole;
    return whole;
}

std::vector<int> shuffleOrder(int n, const RandomSource& random) {
    std::vector<int> order(static_cast<std::size_t>(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    const auto first = order.begin();
    // Rows counted from 1 as the grid counts them: row i moves to position k.
    for (int i = 1; i <= n; ++i) {
        const long long k = roundHalfEven(random() * n);
        if (k < 1 || k > n || k == i)
            continue;
        const auto from = static_cast<std::ptrdiff_t>(i - 1);
        const auto to = static_cast<std::ptrdiff_t>(k - 1);
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    }
    return order;
}

ContentsShuffle::ContentsShuffle(const JobServices& services, BackupJob& job, RandomSource random)
    : services_(services), job_(job), random_(std::move(random)) {}

void ContentsShuffle::randomizeContents() {
    job_.requestView(JobViewRequest::BusyPointer);
    {
        core::FlagGuard modal(services_.gate.modalDialogOpen);
        JobContents& contents = job_.contents();
        if (!contents.isEmpty()) {
            // The order is worked out on positions and applied in one step, so the view
            // is redrawn once and nothing the user does meanwhile meets half a shuffle.
            contents.reorder(shuffleOrder(contents.count(), random_));
            contents.setCurrent(0);
            job_.requestView(JobViewRequest::ScrollToRow, 0);
        }
        services_.pump.processEvents();
        job_.setJobChangedFlag(true);
    }
    job_.requestView(JobViewRequest::NormalPointer);
}

} // namespace job

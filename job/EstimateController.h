#pragma once
// The backup page's estimate: the planner runs in estimate mode inside the add-data window,
// the page shows a one-line summary, a smaller or larger disc type is offered when the
// result suggests one, and the disc analysis opens.

#include "job/JobOptions.h"

#include <QString>

namespace job {

struct DiscPlan;
struct JobModule;

// The disc analysis window, shown modally.
class DiscAnalysisOpener {
public:
    virtual ~DiscAnalysisOpener() = default;
    virtual void openDiscAnalysis() = 0;
};

// Totals up to this many bytes fit a CD well enough to offer one (a bound of its own, not
// the CD's capacity).
inline constexpr std::int64_t kCdOfferBound = 730'000'000;
// More CDs than this are worth a DVD.
inline constexpr int kDvdOfferDiscs = 5;

// "DVD 4.7GB x 3  (Total:  12.3 GB, 1204 files, 2 files split)".
QString formatEstimateSummary(DiscType type, const DiscPlan& plan);

// The line below the summary of a differential plan made without the marks of the files
// backed up before.
inline const QString kEveryFileTakenNote =
    QStringLiteral("Every file will be backed up because the differential backup marks could "
                   "not be read.");

class EstimateController {
public:
    EstimateController(JobModule& module, DiscAnalysisOpener& analysis)
        : module_(module), analysis_(analysis) {}

    // The estimate command. Each offer of another disc type comes at most once per command;
    // a Yes estimates again on the new type, and the analysis opens after the last run. A job
    // holding items a backup cannot take (on discs, or without a full path of this machine) is
    // refused with a message naming them, before any run.
    void estimateJob();

    // Opens the disc analysis (also from the page's button while the result shows).
    void showEstimateInfo();

private:
    enum class Offer { None, EstimateAgain };

    // One planner run in the add-data window; true when it gave a plan to show (not stopped,
    // not over a limit).
    bool estimateOnce();
    Offer offerOtherDiscType(bool& cdOffered, bool& dvdOffered);
    bool askChangeDiscType(const QString& text);

    JobModule& module_;
    DiscAnalysisOpener& analysis_;
};

} // namespace job

#pragma once
// The lists of the three action pages: per page an event grid and an output grid; the
// backup page's error grid is the verify report, the restore page's the error list.
// The erase page has no error grid.

#include "core/grids/EventGrid.h"
#include "core/grids/RestoreErrorGrid.h"
#include "core/program/ShellState.h"
#include "core/records/OutputGrid.h"
#include "core/verify/VerifyReportGrid.h"

#include <array>
#include <memory>

namespace core {

class ActionGrids {
public:
    ActionGrids();
    ActionGrids(const ActionGrids&) = delete;
    ActionGrids& operator=(const ActionGrids&) = delete;

    EventGrid& events(ActionPage page) { return *events_[index(page)]; }
    const EventGrid& events(ActionPage page) const { return *events_[index(page)]; }
    OutputGrid& output(ActionPage page) { return *output_[index(page)]; }
    const OutputGrid& output(ActionPage page) const { return *output_[index(page)]; }
    VerifyReportGrid& verifyReport() { return verifyReport_; }
    const VerifyReportGrid& verifyReport() const { return verifyReport_; }
    RestoreErrorGrid& restoreErrors() { return restoreErrors_; }
    const RestoreErrorGrid& restoreErrors() const { return restoreErrors_; }

    // The page's error grid; nullptr for the erase page.
    TextGrid* errors(ActionPage page);

    // Empties the page's event, output and error grids to their caption rows, as an
    // action summary does when an action is prepared.
    void emptyPage(ActionPage page);

private:
    static std::size_t index(ActionPage page) { return static_cast<std::size_t>(page); }

    std::array<std::unique_ptr<EventGrid>, 3> events_;
    std::array<std::unique_ptr<OutputGrid>, 3> output_;
    VerifyReportGrid verifyReport_;
    RestoreErrorGrid restoreErrors_;
};

} // namespace core

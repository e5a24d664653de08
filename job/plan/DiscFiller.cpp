#include "job/plan/DiscFiller.h"

#include "job/plan/DiscPath.h"

namespace job {

bool DiscFiller::fits(const PlanRow& row) const {
    if (disc_.used + row.plannedBytes() + kRowOverhead > context_.capacity)
        return false;
    // The engine's layout tables: entries and folders (the root is one) per disc.
    if (disc_.entries + 1 > kLayoutEntryLimit)
        return false;
    return !row.isFolderLike() || disc_.directories + 2 <= kLayoutDirectoryLimit;
}

bool DiscFiller::mayCut(const PlanRow& row) const {
    if (row.type != PlanRowType::File && row.type != PlanRowType::Piece)
        return false;
    const std::int64_t s = row.size;
    const std::int64_t c = context_.capacity;
    const std::int64_t room = c - disc_.used - kSplitMargin;
    if (room < kPieceAlignment)
        return false;
    // A row that cannot fit a disc holding nothing but its repeated parents never will:
    // cutting is the only way to store it.
    if (disc_.onlyRepeatedFolders)
        return true;
    const std::int64_t fileThreshold = context_.job.splitFileSizeMiB * kMiB;
    const std::int64_t discThreshold = context_.job.splitDiscSpaceMiB * kMiB;
    const bool tooLargeForAnyDisc = s + kRowOverhead > context_.usableCapacity;
    const bool keepWhole =
        s + kRowOverhead <= context_.usableCapacity && !context_.splitOn && s < kMaxIsoFileSize;
    return disc_.used < c - discThreshold - kSplitMargin &&
           (s > fileThreshold || tooLargeForAnyDisc) && !keepWhole;
}

void DiscFiller::place(PlanRow& row) {
    disc_.used += row.plannedBytes() + kRowOverhead;
    ++disc_.entries;
    if (row.isFolderLike())
        ++disc_.directories;
    if (row.type != PlanRowType::RepeatedFolder)
        disc_.onlyRepeatedFolders = false;
    row.disc = disc_.number;
    row.discUsed = disc_.used;
    // Pieces are numbered as they are placed, so a cut renumbers the later pieces.
    if (row.type == PlanRowType::SplitSource)
        lastPieceNumber_ = 0;
    else if (row.type == PlanRowType::Piece)
        row.splitNo = ++lastPieceNumber_;
    emit(row);
}

bool DiscFiller::take(PlanRow& row) {
    if (!pending_.empty()) {
        row = std::move(pending_.back());
        pending_.pop_back();
    } else if (!displaced_.empty()) {
        row = std::move(displaced_.front());
        displaced_.pop_front();
    } else if (next_ < rows_->size()) {
        row = std::move((*rows_)[next_++]);
    } else {
        return false;
    }
    return true;
}

void DiscFiller::emit(PlanRow& row) {
    std::vector<PlanRow>& rows = *rows_;
    if (out_ == rows.size()) {
        rows.push_back(std::move(row));
        next_ = ++out_;
        return;
    }
    if (out_ == next_)
        displaced_.push_back(std::move(rows[next_++]));
    rows[out_++] = std::move(row);
}

void DiscFiller::cut(PlanRow& row) {
    const std::int64_t s = row.size;
    std::int64_t p =
        (context_.capacity - disc_.used - kSplitMargin) / kPieceAlignment * kPieceAlignment;
    p = std::min(p, kLargestPiece);
    if (row.type == PlanRowType::Piece) {
        PlanRow rest = row;
        row.size = p;
        row.endPos = row.startPos + p - 1;
        rest.size = s - p;
        rest.startPos = row.endPos + 1;
        pending_.push_back(std::move(rest));
        pending_.push_back(std::move(row));
        return;
    }
    const std::string pieceName = splitSources_.makeSplitSource(row);
    pending_.push_back(SplitSources::piece(row, pieceName, 2, p + 1, s - p));
    pending_.push_back(SplitSources::piece(row, pieceName, 1, 1, p));
    pending_.push_back(std::move(row));
}

void DiscFiller::repeatParents(const PlanRow& row) {
    const std::string name = row.name;
    const std::string_view path = discpath::withoutTrailingSeparator(name);
    std::vector<PlanRow> chain;
    for (std::size_t at = path.find(discpath::kSeparator); at != std::string_view::npos;
         at = path.find(discpath::kSeparator, at + 1)) {
        PlanRow& folder = chain.emplace_back();
        folder.flag = chain.size() == 1 ? RowFlag::TopLevel : RowFlag::Nested;
        folder.name = std::string(path.substr(0, at + 1));
        folder.type = PlanRowType::RepeatedFolder;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        pending_.push_back(std::move(*it));
}

DiscFiller::Result DiscFiller::run(std::vector<PlanRow>& rows, DiscPlan& plan) {
    const std::int64_t reserve = context_.settings.discReserve;
    disc_ = Disc{1, reserve};
    rows_ = &rows;
    next_ = 0;
    out_ = 0;
    displaced_.clear();
    pending_.clear();
    PlanRow row;
    while (take(row)) {
        if (context_.host.yieldAndCheckStop())
            return Result::Stopped;
        if (fits(row)) {
            place(row);
            continue;
        }
        // A cut adds rows to the disc, so it is tried only while one more layout entry fits.
        if (disc_.entries + 1 <= kLayoutEntryLimit && mayCut(row)) {
            cut(row);
            continue;
        }
        // Next disc.
        plan.discSizes[static_cast<std::size_t>(disc_.number - 1)] = disc_.used;
        if (disc_.number + 1 > kDiscLimit) {
            context_.notices.discLimit();
            return Result::DiscLimit;
        }
        disc_ = Disc{disc_.number + 1, reserve};
        // A split source goes to the disc of its first piece (its bytes stay counted on the
        // disc it left).
        if (out_ > 0 && rows[out_ - 1].type == PlanRowType::SplitSource) {
            pending_.push_back(std::move(row));
            row = std::move(rows[--out_]);
        }
        pending_.push_back(std::move(row));
        // A nested row starts the new disc after its repeated parent folders, which repeatParents
        // pushes above it.
        if (pending_.back().flag == RowFlag::Nested)
            repeatParents(pending_.back());
    }
    // The last disc is closed here, since the loop records a disc's size only when it moves past
    // that disc.
    plan.discSizes[static_cast<std::size_t>(disc_.number - 1)] = disc_.used;
    plan.discCount = disc_.number;
    // Only the first out_ entries are placed rows; the vector is cut to them.
    rows.resize(out_);
    return Result::Filled;
}

} // namespace job

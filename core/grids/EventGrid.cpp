/*
 * Holds the lines of an action's event log as a two-column grid. The text lives in lines_, and
 * time, severity and background live in a parallel attributes_ vector. Data row r is entry r − 1
 * in both containers, because row 0 is the caption. cellStyle maps severity to the message text's
 * colour and the background to both cells of the row.
 */
#include "core/grids/EventGrid.h"

namespace core {

namespace {

constexpr std::uint32_t kErrorText = 0xC00000;
constexpr std::uint32_t kReadyText = 0x0000C0;
constexpr std::uint32_t kInformationBackground = 0xFBE2CA;
constexpr std::uint32_t kHighlightBackground = 0xFCFFBF;
constexpr std::uint32_t kDriveInUseBackground = 0xDFFEDA;

} // namespace

// Any column other than the time column gets the message header.
GridColumn EventGrid::column(int column) const {
    if (column == kTimeColumn)
        return {QStringLiteral("Time"), ColumnAlign::Centre, 13};
    return {QStringLiteral("Event Message"), ColumnAlign::Left, 0};
}

int EventGrid::append(QTime time, QStringView message, EventSeverity severity,
                      EventBackground background) {
    // The row count before insertion becomes the new line's row number.
    const int row = rows();
    beginInsertRows(row, row);
    lines_.append({message});
    // The time is kept in whole seconds of the day. For example, 13:05:07.900 is stored as 47107
    // and shown as "13:05:07".
    attributes_.push_back({time.msecsSinceStartOfDay() / 1000, severity, background});
    endInsertRows(row, row);
    return row;
}

void EventGrid::clear() {
    beginReset();
    lines_.clear();
    // Swapping with an empty vector gives its memory back, which clear() alone would keep.
    std::vector<Attributes>().swap(attributes_);
    endReset();
}

QString EventGrid::dataText(int row, int column) const {
    const auto index = static_cast<std::size_t>(row - 1);
    if (column == kMessageColumn)
        return lines_.cell(index, 0);
    return QTime::fromMSecsSinceStartOfDay(attributes_[index].secondOfDay * 1000)
        .toString(QStringLiteral("HH:mm:ss"));
}

CellStyle EventGrid::cellStyle(int row, int column) const {
    CellStyle result;
    // The caption row and any row out of range get the default style.
    if (row < 1 || row > dataRows())
        return result;
    const Attributes& line = attributes_[static_cast<std::size_t>(row - 1)];
    // Severity colours only the message text; the background below applies to both columns.
    if (column == kMessageColumn) {
        if (line.severity == EventSeverity::Error)
            result.text = kErrorText;
        else if (line.severity == EventSeverity::Ready)
            result.text = kReadyText;
    }
    switch (line.background) {
    case EventBackground::None:
        break;
    case EventBackground::Information:
        result.background = kInformationBackground;
        break;
    case EventBackground::Highlight:
        result.background = kHighlightBackground;
        break;
    case EventBackground::DriveInUse:
        result.background = kDriveInUseBackground;
        break;
    }
    return result;
}

} // namespace core

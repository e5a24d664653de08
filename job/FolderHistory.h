#pragma once
// The item selector's folder history: the folders left behind, for "Previous folder". It
// holds 101 entries; a change past that drops the ten oldest. An empty path stands for the
// desktop.

#include <QString>

#include <array>
#include <optional>

namespace job {

class FolderHistory {
public:
    static constexpr int kSlots = 101;
    static constexpr int kDropped = 10;

    // Records the folder just left.
    void record(const QString& previousFolder);

    // The folder to go back to, taken off the history; none when it is empty.
    std::optional<QString> goBack();

    bool canGoBack() const { return position_ >= 0; }
    // The newest entry's slot; -1 when empty.
    int position() const { return position_; }
    const QString& entry(int slot) const { return slots_.at(static_cast<std::size_t>(slot)); }
    void clear();

private:
    std::array<QString, kSlots> slots_;
    int position_ = -1;
};

} // namespace job

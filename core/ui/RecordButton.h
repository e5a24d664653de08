#pragma once
// The start page's record buttons over RecordCommands: "&Recent Backup Record" and
// "&Disc Record".

#include "core/ui/DropDownButton.h"

namespace core {

class RecordCommands;

class RecordButton final : public DropDownButton {
    Q_OBJECT

public:
    enum class List { RecentBackups, DiscRecords };

    // gridView receives the focus before a record is deleted.
    RecordButton(RecordCommands& commands, List list, QWidget* gridView, QWidget* parent = nullptr);
};

} // namespace core

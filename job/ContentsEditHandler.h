#pragma once
// The rules that decide the user's edits of the contents grid: the model passes the
// edited text or box on, the handler applies or refuses it.

#include <QString>

namespace job {

class ContentsEditHandler {
public:
    virtual ~ContentsEditHandler() = default;

    // After an edit of the Name on Disc cell; false when the row kept its name.
    virtual bool renameItem(int row, const QString& text) = 0;

    // After a click on a row's include-subfolder box.
    virtual void setIncludeSubfolders(int row, bool ticked) = 0;
};

} // namespace job

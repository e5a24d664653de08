#pragma once
// The windows that add items to the job: the item selector, the create-item dialog
// and the add-data progress window for dropped files. The contents commands open
// them; they come with their own windows.

#include <QString>

namespace core {
class MessagePrompt;
}

namespace job {

class ItemAdding {
public:
    virtual ~ItemAdding() = default;

    // The item selector, modal.
    virtual void openItemSelector() = 0;
    // The create-item dialog, modal.
    virtual void openCreateItemDialog() = 0;
    // The add-data window in the mode of AppState::DialogMode, over
    // AppState::DroppedFiles, modal.
    virtual void openAddFilesWindow() = 0;
};

// Until those windows exist: each says that it is not available yet.
class UnavailableItemAdding final : public ItemAdding {
public:
    UnavailableItemAdding(core::MessagePrompt& prompt, const QString& title)
        : prompt_(prompt), title_(title) {}

    void openItemSelector() override;
    void openCreateItemDialog() override;
    void openAddFilesWindow() override;

private:
    void tell(const QString& what);

    core::MessagePrompt& prompt_;
    QString title_;
};

} // namespace job

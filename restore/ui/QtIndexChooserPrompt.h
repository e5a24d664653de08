#pragma once
// The index chooser of the restore page: the dialog, modal over the main window.

#include "restore/IndexChooserPrompt.h"

#include <QPointer>
#include <QWidget>

namespace restore::ui {

class QtIndexChooserPrompt final : public IndexChooserPrompt {
public:
    QtIndexChooserPrompt(QWidget* owner, QString iconFolder)
        : owner_(owner), iconFolder_(std::move(iconFolder)) {}

    void chooseIndex(const std::vector<job::FoundIndex>& found,
                     const std::function<void(const job::FoundIndex& index)>& readIndex) override;

private:
    QPointer<QWidget> owner_;
    QString iconFolder_;
};

} // namespace restore::ui

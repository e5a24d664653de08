#pragma once
// Message boxes of the windows: QMessageBox owned by a window.

#include "core/system/MessagePrompt.h"

#include <QPointer>
#include <QWidget>

namespace core {

class QtMessagePrompt final : public MessagePrompt {
public:
    explicit QtMessagePrompt(QWidget* owner = nullptr) : owner_(owner) {}
    MessageAnswer ask(const MessageRequest& request) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace core

#pragma once
// "Important Notice": before a backup writes its first disc, the user is asked to stop
// other software that watches the recorders. "OK" goes on, "Stop Action" stops the
// backup; closing the box goes on too. A ticked "Don't show this message again."
// switches the notice off whichever way it closes.

#include "core/program/ImportantNotice.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace core {

class ProgramContext;

class NoticeDialog final : public QDialog {
    Q_OBJECT

public:
    NoticeDialog(const ProgramContext& context, const QString& logoPicture,
                 QWidget* parent = nullptr);

    QCheckBox* showNoMoreBox() const { return showNoMore_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* stopButton() const { return stop_; }

    void done(int result) override;

private:
    const ProgramContext& context_;
    QCheckBox* showNoMore_;
    QPushButton* ok_;
    QPushButton* stop_;
    NoticeClose how_ = NoticeClose::CloseBox;
};

} // namespace core

/*
 * Builds the notice dialog (logo, bold heading, wrapped text, the checkbox and the OK and Stop
 * Action buttons) and places it on screen when it is made. Each button records in how_ how the
 * dialog closed before it accepts or rejects. done, which every close passes through, then hands
 * how_ and the checkbox state to closeImportantNotice.
 */
#include "core/ui/NoticeDialog.h"

#include "core/ui/DialogPlacement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {

constexpr double kRaisedTwips = 300;
constexpr int kTextChars = 66;

} // namespace

NoticeDialog::NoticeDialog(const ProgramContext& context, const QString& logoPicture,
                           QWidget* parent)
    : QDialog(parent), context_(context),
      showNoMore_(new QCheckBox(QStringLiteral("Don't show this message again."))),
      ok_(new QPushButton(QStringLiteral("&OK"))),
      stop_(new QPushButton(QStringLiteral("&Stop Action"))) {
    setWindowTitle(QStringLiteral("Important Notice"));

    auto* logo = new QLabel;
    logo->setPixmap(QIcon(logoPicture).pixmap(64, 64));
    logo->setAlignment(Qt::AlignTop);

    auto* heading = new QLabel(QStringLiteral("Important Notice"));
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    auto* text = new QLabel(QStringLiteral(
        "Before burning backup to disc, please stop other service software that may control or "
        "monitor the CD/DVD devices operation in the background; otherwise it may cause the disc "
        "burning operation unstable and damage your disc."));
    text->setWordWrap(true);
    // A minimum of 66 average characters keeps the wrapped text from being squeezed into a tall
    // narrow column.
    text->setMinimumWidth(text->fontMetrics().averageCharWidth() * kTextChars);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(stop_);

    auto* texts = new QVBoxLayout;
    texts->addWidget(heading);
    texts->addWidget(text);
    texts->addSpacing(8);
    texts->addWidget(showNoMore_);
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addSpacing(8);
    top->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Made default once inside the dialog, which takes no earlier word for it.
    ok_->setDefault(true);
    // Focus starts on OK, so Enter goes on with the backup.
    ok_->setFocus();

    // Both buttons set how_ before closing, because done reads it.
    connect(ok_, &QPushButton::clicked, this, [this] {
        how_ = NoticeClose::Ok;
        accept();
    });
    connect(stop_, &QPushButton::clicked, this, [this] {
        how_ = NoticeClose::StopAction;
        reject();
    });
    placeDialogOnScreen(*this, 0, kRaisedTwips);
}

// Closing by the title bar or Escape goes through reject without setting how_, so it reaches
// closeImportantNotice as CloseBox.
void NoticeDialog::done(int result) {
    closeImportantNotice(context_, how_, showNoMore_->isChecked());
    how_ = NoticeClose::CloseBox; // a dialog shown again starts afresh
    QDialog::done(result);
}

} // namespace core

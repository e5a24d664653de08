/*
 * A modal question asking whether to split a file too large for the disc, skip it, stop, or split
 * all such files. It shows the question, the file's icon, size and date, and an optional logo. A
 * button click stores its answer and ends the dialog with that answer as the result code. Closing
 * the window or pressing Escape stores SplitIt. On first show it is placed off the screen centre
 * by fixed twip offsets.
 */
#include "job/ui/SplitPromptDialog.h"

#include <QCloseEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace job::ui {

namespace {

// Side in pixels of the file icon.
constexpr int kIconSize = 32;

// Offsets of the prompt from the screen centre, in twips (1/1440 inch).
constexpr int kLeftOffsetTwips = 100;
constexpr int kTopOffsetTwips = -250;

// The result is truncated toward zero. At 96 dpi, 100 twips give 6 pixels (6.67) and -250 give -16
// (-16.67).
int twipsToPixels(int twips, double dotsPerInch) {
    return static_cast<int>(twips * dotsPerInch / 1440.0);
}

} // namespace

SplitPromptDialog::SplitPromptDialog(const SplitQuestion& question, const QString& sizeText,
                                     const QString& dateLine, const QPixmap& logo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Split or Skip?"));
    setModal(true);

    auto* caption = new QLabel(QString::fromStdString(question.question), this);
    caption->setWordWrap(true);
    caption->setObjectName(QStringLiteral("CPT"));
    auto* ask = new QLabel(QStringLiteral("Do you want to split this file or skip it?"), this);
    auto* size = new QLabel(sizeText, this);
    size->setObjectName(QStringLiteral("SZ"));
    auto* date = new QLabel(dateLine, this);
    date->setObjectName(QStringLiteral("DT"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("PIMG"));
    // The icon comes from the source file's path through the platform icon provider.
    const QFileInfo file(QString::fromStdString(question.sourcePath));
    icon->setPixmap(QFileIconProvider().icon(file).pixmap(kIconSize, kIconSize));

    auto* details = new QGridLayout;
    details->addWidget(icon, 0, 0, 2, 1);
    details->addWidget(size, 0, 1);
    details->addWidget(date, 1, 1);
    details->setColumnStretch(1, 1);

    auto* text = new QVBoxLayout;
    text->addWidget(caption);
    text->addLayout(details);
    text->addWidget(ask);

    auto* top = new QHBoxLayout;
    // A null logo adds no picture, and the text takes the whole row.
    if (!logo.isNull()) {
        auto* picture = new QLabel(this);
        picture->setPixmap(logo);
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }
    top->addLayout(text, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    const std::array<QString, 4> captions{QStringLiteral("S&plit It"), QStringLiteral("S&kip It"),
                                          QStringLiteral("Stop"), QStringLiteral("Split &All")};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], this);
        // The caption index is taken as the SplitAnswer value, so the captions follow the enum
        // order, and button() relies on the same indexing.
        const auto answer = static_cast<SplitAnswer>(i);
        connect(b, &QPushButton::clicked, this, [this, answer] { choose(answer); });
        row->addWidget(b);
        buttons_[i] = b;
    }
    // Enter splits, unless the user moved to another answer.
    buttons_[0]->setDefault(true);
    buttons_[0]->setFocus();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
}

QPushButton* SplitPromptDialog::button(SplitAnswer answer) const {
    return buttons_[static_cast<std::size_t>(answer)];
}

// The answer doubles as the dialog's result code, and answer_ keeps it for the caller.
void SplitPromptDialog::choose(SplitAnswer answer) {
    answer_ = answer;
    done(static_cast<int>(answer));
}

void SplitPromptDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placement happens only on the first show, and is skipped while the dialog has no screen.
    if (placed_ || screen() == nullptr)
        return;
    placed_ = true;
    const QRect area = screen()->availableGeometry();
    const double dpi = logicalDpiX();
    // Centres the dialog in the screen's available area, then shifts it right and up by the twip
    // offsets at the dialog's logical dpi.
    move(area.x() + (area.width() - width()) / 2 + twipsToPixels(kLeftOffsetTwips, dpi),
         area.y() + (area.height() - height()) / 2 + twipsToPixels(kTopOffsetTwips, dpi));
}

// Closing the window counts as Split It, the same as Escape below.
void SplitPromptDialog::closeEvent(QCloseEvent* event) {
    answer_ = SplitAnswer::SplitIt;
    QDialog::closeEvent(event);
}

void SplitPromptDialog::reject() {
    // Escape closes the window like its control menu would.
    answer_ = SplitAnswer::SplitIt;
    QDialog::reject();
}

} // namespace job::ui

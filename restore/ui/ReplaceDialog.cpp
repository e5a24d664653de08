/*
 * Asks whether a restored file may replace one already on disk. The dialog shows both files, each
 * with its icon, size and modified date, and one button per ReplaceAnswer. Each button stores its
 * answer and ends the dialog with that answer's value as the result code, while Escape and the
 * close button store Skip. DialogReplacePrompt runs the dialog modally with the gate's
 * modalDialogOpen flag held, and flushes pending events before it returns the answer.
 */
#include "restore/ui/ReplaceDialog.h"

#include "core/program/FlagGuard.h"
#include "core/program/UiGate.h"
#include "core/texts/PathParts.h"
#include "core/texts/SizeText.h"
#include "core/ui/DialogPlacement.h"
#include "core/ui/ShellIcons.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace restore::ui {

namespace {

// Right of and above the screen centre, in twips.
constexpr double kRightTwips = 500;
constexpr double kUpTwips = 250;

// A plain-text label carrying an object name, so a file name is never read as markup.
QLabel* namedLabel(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A file on this machine as the desktop shows it; the backup disc's file, which was opened just
// before the question, by its name.
QPixmap iconOf(const core::SourcePlace& file) {
    // A disc file is shown by the icon for its file name alone.
    if (const auto* disc = std::get_if<core::DiscPlace>(&file))
        return core::showLargeIconForFileName(core::kDiscPath.fileNamePart(disc->pathOnDisc));
    return core::showLargeFileIcon(std::get<QString>(file));
}

} // namespace

ReplaceDialog::ReplaceDialog(const ReplaceQuestion& question, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Replace Existing File?"));
    setModal(true);
    auto* caption = namedLabel(replaceCaption(question.pathBelowTarget), QStringLiteral("CPT"));
    caption->setWordWrap(true);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    const int size = style()->pixelMetric(QStyle::PM_LargeIconSize);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size));

    auto* sides = new QVBoxLayout;
    sides->addWidget(caption);
    sides->addWidget(
        side(0, QStringLiteral("Do you want to replace current file"), question.existing));
    sides->addWidget(side(1, QStringLiteral("with this one?"), question.backup));

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(sides, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const std::array<QString, 4> captions{QStringLiteral("&No"), QStringLiteral("&Yes"),
                                          QStringLiteral("Stop Action"),
                                          QStringLiteral("&Replace All")};
    for (ReplaceAnswer answer : {ReplaceAnswer::Replace, ReplaceAnswer::Skip, ReplaceAnswer::Stop,
                                 ReplaceAnswer::ReplaceAll}) {
        // The answer's value indexes both the caption table and buttons_, so button(answer)
        // returns the button made for that answer.
        const auto i = static_cast<std::size_t>(answer);
        auto* b = new QPushButton(captions[i]);
        // Captures answer by value, so each button keeps its own answer.
        connect(b, &QPushButton::clicked, this, [this, answer] { choose(answer); });
        row->addWidget(b);
        buttons_[i] = b;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(row);
    // Enter answers Yes, unless the user moved to another answer; made default once inside the
    // dialog, which takes no earlier word for it.
    button(ReplaceAnswer::Replace)->setDefault(true);
    button(ReplaceAnswer::Replace)->setFocus();
    // Offsets the dialog from the screen centre by the two twip constants.
    core::placeDialogOnScreen(*this, -kRightTwips, kUpTwips);
}

QWidget* ReplaceDialog::side(int index, const QString& question, const ReplaceSide& file) {
    // The index ends each widget's object name: side 0 gets PIMG0, LB0, SZ0 and DT0, and side 1
    // gets the same names ending in 1.
    const QString n = QString::number(index);
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 4, 0, 4);
    auto* icon = namedLabel(QString(), QStringLiteral("PIMG") + n);
    icon->setPixmap(iconOf(file.iconFile));
    grid->addWidget(namedLabel(question, QStringLiteral("LB") + n), 0, 0, 1, 2);
    // The icon spans the size row and the date row beside it.
    grid->addWidget(icon, 1, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(namedLabel(core::formatByteSize(true, file.size), QStringLiteral("SZ") + n), 1,
                    1);
    grid->addWidget(namedLabel(modifiedDateLine(file.modified), QStringLiteral("DT") + n), 2, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QPushButton* ReplaceDialog::button(ReplaceAnswer answer) const {
    return buttons_[static_cast<std::size_t>(answer)];
}

void ReplaceDialog::choose(ReplaceAnswer answer) {
    answer_ = answer;
    // The result code is the answer's value; ask reads answer() instead.
    done(static_cast<int>(answer));
}

void ReplaceDialog::closeEvent(QCloseEvent* event) {
    // The close button counts as Skip, whatever was stored before.
    answer_ = ReplaceAnswer::Skip;
    QDialog::closeEvent(event);
}

void ReplaceDialog::reject() {
    answer_ = ReplaceAnswer::Skip;
    QDialog::reject();
}

ReplaceAnswer DialogReplacePrompt::ask(const ReplaceQuestion& question) {
    ReplaceAnswer answer = ReplaceAnswer::Skip;
    {
        // Scoped so that the dialog is destroyed and the flag guard released before events are
        // processed.
        ReplaceDialog dialog(question, parent_);
        // Holds gate_.modalDialogOpen for the life of this block, across exec.
        core::FlagGuard modal(gate_.modalDialogOpen);
        dialog.exec();
        answer = dialog.answer();
    }
    // Repaints and the events held back while the prompt was up run before the restore
    // goes on.
    QCoreApplication::processEvents();
    return answer;
}

} // namespace restore::ui

/*
 * Builds the About box: a header with logo, name and slogan, a framed version panel beside the OK
 * button, and a line of two clickable labels whose texts are read from the settings file. Clicks
 * on those labels reach the dialog's own event filter, which turns the label text into a URL
 * through webSiteUrl or supportMailUrl and passes it to the launcher under a busy pointer; an
 * empty URL is ignored. The dialog places itself on screen when constructed, with a horizontal
 * offset only for the main program.
 */
#include "core/ui/AboutDialog.h"

#include "core/settings/AboutLinks.h"
#include "core/system/BusyPointer.h"
#include "core/system/Launcher.h"
#include "core/ui/DialogPlacement.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {

// Offsets in twips handed to placeDialogOnScreen; kLeftTwips applies only when the program is
// Program::Main.
constexpr double kLeftTwips = 200;
constexpr double kRaisedTwips = 350;
const QColor kCaptionColour(64, 64, 64);
const QColor kLinkColour(0, 0, 255);

// The colour goes into this label's own palette, so it affects no other widget; the label has no
// parent until a layout adds it.
QLabel* colouredLabel(const QString& text, const QColor& colour) {
    auto* label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* linkLabel(const QString& text) {
    QLabel* label = colouredLabel(text, kLinkColour);
    // As plain text, the label does not handle links itself; clicks are left to the dialog's event
    // filter.
    label->setTextFormat(Qt::PlainText); // a setting, shown as it stands
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

AboutDialog::AboutDialog(Program program, const QString& settingsFile, const QString& logoPicture,
                         Launcher& launcher, BusyPointer* busy, QWidget* parent)
    : QDialog(parent), launcher_(launcher), busy_(busy),
      ok_(new QPushButton(QStringLiteral("&OK"))) {
    setWindowTitle(QStringLiteral("About Hoardwell to DVD"));

    auto* logo = new QLabel;
    // A picture that cannot be loaded gives a null pixmap, leaving the logo label empty.
    logo->setPixmap(QIcon(logoPicture).pixmap(64, 64));
    auto* name = new QLabel(QStringLiteral("Hoardwell to DVD"));
    QFont large = name->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.8);
    name->setFont(large);
    auto* slogan = new QLabel(productSlogan());
    auto* titles = new QVBoxLayout;
    titles->addStretch(1);
    titles->addWidget(name);
    titles->addWidget(slogan);
    titles->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(logo);
    top->addSpacing(8);
    top->addLayout(titles, 1);

    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(frame);
    auto* version = new QLabel(programVersionLine());
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    lines->addWidget(version);
    lines->addWidget(new QLabel(QStringLiteral(
        "Disc backup and restore for Linux desktops, with the Discwright burning engine.")));
    auto* middle = new QHBoxLayout;
    middle->addWidget(frame, 1);
    auto* okColumn = new QVBoxLayout;
    okColumn->addWidget(ok_);
    okColumn->addStretch(1);
    middle->addLayout(okColumn);

    // The addresses are read from the settings file each time a dialog is built.
    const AboutAddresses addresses = readAboutAddresses(settingsFile);
    // Giving the layout this dialog makes every widget added below a child of the dialog, deleted
    // with it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(buildLinkLine(addresses.webSite, addresses.supportMail));
    // Made default once inside the dialog, which takes no earlier word for it.
    ok_->setDefault(true);
    ok_->setFocus();

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Only the main program gets the horizontal offset; every program gets the vertical one.
    placeDialogOnScreen(*this, program == Program::Main ? kLeftTwips : 0, kRaisedTwips);
}

// Sets webSite_ and supportMail_, which eventFilter compares against, and installs the dialog as
// event filter on both labels; it must therefore run before any event reaches the filter.
QWidget* AboutDialog::buildLinkLine(const QString& webSite, const QString& supportMail) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 0);
    webSite_ = linkLabel(webSite);
    supportMail_ = linkLabel(supportMail);
    webSite_->installEventFilter(this);
    supportMail_->installEventFilter(this);
    row->addWidget(colouredLabel(QStringLiteral("Web Site:"), kCaptionColour));
    row->addWidget(webSite_);
    row->addSpacing(16);
    row->addWidget(colouredLabel(QStringLiteral("Technical Support:"), kCaptionColour));
    row->addWidget(supportMail_);
    row->addStretch(1);
    return line;
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only the release of the left button opens a link; the cast to QMouseEvent relies on the type
    // checked first.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == webSite_) {
            openLink(webSiteUrl(webSite_->text()));
            // Returning true consumes the release so the label does not handle it further.
            return true;
        }
        if (watched == supportMail_) {
            openLink(supportMailUrl(supportMail_->text()));
            return true;
        }
    }
    // Other events, other buttons and other widgets go to QDialog's default handling.
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::openLink(const QUrl& url) {
    if (url.isEmpty())
        return; // not an address this box opens
    // The busy pointer covers only the launcher call and ends with this scope; the launcher's
    // result is not checked.
    BusyPointerScope busy(busy_);
    launcher_.openUrl(url);
}

} // namespace core

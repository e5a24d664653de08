#pragma once
// "About Hoardwell to DVD": the logo, the product's name and slogan, the version, and
// the web page and support mail address as links along the bottom edge. The addresses
// are settings; a link opens only a web address or a plain mail address, and a link
// that cannot open shows nothing and leaves the box open.

#include "core/program/Program.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace core {

class BusyPointer;
class Launcher;

class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    // settingsFile: where the addresses are read from ("" shows the default addresses). The
    // main program opens the box left of the screen's centre, the restore kit centred.
    AboutDialog(Program program, const QString& settingsFile, const QString& logoPicture,
                Launcher& launcher, BusyPointer* busy, QWidget* parent = nullptr);

    QLabel* webSiteLink() const { return webSite_; }
    QLabel* supportMailLink() const { return supportMail_; }
    QPushButton* okButton() const { return ok_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLinkLine(const QString& webSite, const QString& supportMail);
    void openLink(const QUrl& url);

    Launcher& launcher_;
    BusyPointer* busy_;
    QLabel* webSite_ = nullptr;
    QLabel* supportMail_ = nullptr;
    QPushButton* ok_;
};

} // namespace core

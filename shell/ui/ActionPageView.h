#pragma once
// One page of the main window with a title strip, its contents, and a bottom panel with
// the progress panel and the page's buttons: Back (wizard pages), Next with the Stop
// button standing in its place (hidden until an action runs), and Start Page.

#include "core/interfaces/WizardLook.h"

#include <QIcon>
#include <QWidget>

#include <map>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace shell::ui {

class ActionPageView final : public QWidget {
    Q_OBJECT

public:
    struct Buttons {
        bool back = true;
        bool next = true; // Next and Stop
    };

    ActionPageView(const QString& title, Buttons buttons, QWidget* parent = nullptr);

    // A wizard step under its caption ("Step &1. ..." shown without the access key); an
    // empty caption shows none, a null content an empty step.
    static QWidget* stepPage(const QString& caption, QWidget* content);

    void setContent(QWidget* content);
    // Widgets at the left end of the bottom panel (the erase mode).
    void addToBottomPanel(QWidget* widget);
    // A button before Back (the backup page's Save Job).
    void addButton(QPushButton* button);

    // Start Page, Back and Next (Stop keeps its own visibility).
    void setWizardButtonsVisible(bool visible);

    void setNextIcons(std::map<core::NextIcon, QIcon> icons) { icons_ = std::move(icons); }
    void setNextLook(const core::NextButtonLook& look);

    QPushButton* backButton() const { return back_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* startPageButton() const { return startPage_; }
    QLabel* progressCaption() const { return progressCaption_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QWidget* progressPanel() const { return progressPanel_; }

private:
    QWidget* buildBottomPanel(Buttons buttons);

    QWidget* contentSlot_;
    QHBoxLayout* bottomLeft_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    QWidget* progressPanel_ = nullptr;
    QLabel* progressCaption_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* startPage_ = nullptr;
    std::map<core::NextIcon, QIcon> icons_;
};

} // namespace shell::ui

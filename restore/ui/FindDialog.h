#pragma once
// The find dialog ("Find"): a name to find, "Case &sensitive", "&Find" and "&Cancel".
// "&Find" is enabled while the name holds more than blanks; a search that finds nothing
// keeps the dialog open with the name selected.

#include "restore/FindNameForm.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace restore::ui {

class FindDialog final : public QDialog {
    Q_OBJECT

public:
    FindDialog(FindNameForm& form, QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    QCheckBox* caseBox() const { return matchCase_; }
    QPushButton* findButton() const { return find_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void findClicked();

    FindNameForm& form_;
    QLineEdit* name_;
    QCheckBox* matchCase_;
    QPushButton* find_;
    QPushButton* cancel_;
};

// Shows the find dialog modally.
class DialogFindPrompt final : public FindNamePrompt {
public:
    explicit DialogFindPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void runFindDialog(FindNameForm& form) override;

private:
    QWidget* parent_;
};

} // namespace restore::ui

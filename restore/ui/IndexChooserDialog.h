#pragma once
// "Select Backup Index": the index files found, newest last and selected; OK or a double click
// on a row opens its index, and nothing closes the dialog while an index is being opened.

#include "restore/IndexChoice.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace restore::ui {

class IndexChooserDialog : public QDialog {
public:
    IndexChooserDialog(IndexChoice& choice, const QString& iconFolder, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QLabel* loadingLine() const { return loading_; }

    void reject() override; // Cancel and Escape

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void openSelected();
    int selectedRow() const;

    IndexChoice& choice_;
    QTableView* grid_;
    QLabel* loading_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool activated_ = false;
};

} // namespace restore::ui

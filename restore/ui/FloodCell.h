#pragma once
// The title cell above the restore tree: a line of text over a bar that fills from the
// left while the tree is built ("Reading backup index 40%...").

#include <QFrame>

namespace restore::ui {

class FloodCell final : public QFrame {
    Q_OBJECT

public:
    explicit FloodCell(QWidget* parent = nullptr);

    QString text() const { return text_; }
    int percent() const { return percent_; }
    void setTitle(const QString& text, int percent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    int percent_ = 0;
};

} // namespace restore::ui

#pragma once
// Swallows typed keys that a name may not contain (and Enter where asked), as the job
// name box and the Name on Disc editor refuse them. Only typing is filtered: the
// boxes keep what they were given.

#include <QObject>
#include <QString>

class QLineEdit;

namespace job::ui {

class RefusedKeyFilter final : public QObject {
    Q_OBJECT

public:
    RefusedKeyFilter(const QString& refused, bool refuseEnter, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString refused_;
    bool refuseEnter_;
};

// What a paste (which passes the key filter) brought into the box that typing would have
// refused is dropped again, the cursor kept where it was; returns the text kept.
QString dropRefusedCharacters(QLineEdit& box, const QString& text, const QString& refused);

} // namespace job::ui

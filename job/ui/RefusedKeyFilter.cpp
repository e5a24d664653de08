/*
 * Swallows key presses whose text holds a refused character, and Enter or Return where asked.
 * Other events pass to QObject. dropRefusedCharacters removes such characters from pasted text
 * afterwards.
 */
#include "job/ui/RefusedKeyFilter.h"

#include "job/JobOptionRules.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace job::ui {

RefusedKeyFilter::RefusedKeyFilter(const QString& refused, bool refuseEnter, QObject* parent)
    : QObject(parent), refused_(refused), refuseEnter_(refuseEnter) {}

bool RefusedKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning true consumes the key, so the line edit never sees it.
    if (refuseEnter_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        return true;
    const QString text = key->text();
    for (QChar c : text) {
        if (isRefusedNameCharacter(c, refused_))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

QString dropRefusedCharacters(QLineEdit& box, const QString& text, const QString& refused) {
    const QString kept = withoutRefusedCharacters(text, refused);
    if (kept != text) {
        // The cursor moves back by the number of dropped characters, and never below 0. For
        // example, with "ab*c", the cursor at 4 and "*" refused, the box shows "abc" with the
        // cursor at 3.
        const int cursor = box.cursorPosition() - static_cast<int>(text.size() - kept.size());
        box.setText(kept);
        box.setCursorPosition(std::max(0, cursor));
    }
    return kept;
}

} // namespace job::ui

#pragma once
// What a user would see as a broken window: a window smaller than its layout needs, a
// widget that reaches outside the window or its parent (clipped), two widgets on top of
// each other, a control below its minimum size hint, a button or label squeezed below the
// size its text needs (a wrapped label included). One line per fault, naming the widgets.

#include <QStringList>

class QWidget;

namespace vorkan2test {

QStringList layoutFaults(const QWidget& window);

} // namespace vorkan2test

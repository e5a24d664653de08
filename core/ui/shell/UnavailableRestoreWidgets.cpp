/*
 * Supplies a single placeholder panel for the restore page's edit step, saying that reading a
 * backup index and restoring files is not available, and returns nullptr for every other step.
 */
#include "core/ui/shell/UnavailableRestoreWidgets.h"

#include "core/shell/MainPage.h"
#include "core/shell/NotAvailable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace core {

QWidget* UnavailableRestoreWidgets::stepWidget(int step) {
    if (step != kEditStep)
        return nullptr;
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* label = new QLabel(NotAvailableText(QStringLiteral("Reading a backup index and "
                                                             "restoring files from disc")));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    // CustomContextMenu makes a right click emit customContextMenuRequested with a widget-local
    // point. That point is mapped to global coordinates before it is passed on as
    // contextMenuRequested.
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel, &QWidget::customContextMenuRequested, this,
            [this, panel](const QPoint& at) { emit contextMenuRequested(panel->mapToGlobal(at)); });
    return panel;
}

} // namespace core

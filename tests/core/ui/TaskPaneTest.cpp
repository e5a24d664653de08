// The task pane: its items report their keys; a click on a holder reports the holder's
// key only where none of its controls takes the click.

#include "core/ui/TaskPane.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(TaskPane, ItemsReportTheirKeysAndAHolderOnlyClicksOutsideItsControls) {
    core::TaskPane pane;
    pane.addGroup(QStringLiteral("TASK"), QStringLiteral("Select an Action"), QString(), true);
    QToolButton* link = pane.addLink(QStringLiteral("TASK01"), QStringLiteral("Backup to Disc"),
                                     QString(), QStringLiteral("<b>Backup to Disc</b>"), true);
    pane.addGroup(QStringLiteral("OPTIONS"), QStringLiteral("Options"), QString(), false);
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    auto* box = new QCheckBox(QStringLiteral("Play sound to call attention"));
    auto* label = new QLabel(QStringLiteral("Device Mode:"));
    layout->addWidget(box);
    layout->addWidget(label);
    pane.addHolder(QStringLiteral("OPTIONS"), panel);
    // Sizing to the hint before showing gives the link, box and label real geometry, so the QTest
    // clicks at their centres land on them.
    pane.resize(pane.sizeHint());
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));

    // The spy is made after the setup and the exposure wait, so it counts only the three clicks
    // below.
    QSignalSpy clicks(&pane, &core::TaskPane::itemClick);
    EXPECT_EQ(link->toolTip(), QStringLiteral("<b>Backup to Disc</b>"));
    EXPECT_EQ(pane.item(QStringLiteral("TASK01")), link);
    QTest::mouseClick(link, Qt::LeftButton);
    // The box takes this click itself: it toggles and the pane emits nothing, which the count of
    // two below relies on.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    // The label takes no click of its own, so this one falls through to the holder and is reported
    // under the holder's group key.
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("TASK01"));
    EXPECT_EQ(clicks[1][0].toString(), QStringLiteral("OPTIONS"));
    EXPECT_EQ(panel->palette().color(QPalette::Window), pane.itemBackground());
}

} // namespace

// The index chooser's window offscreen: the rows newest last and selected, OK and a double
// click open the selected row, Cancel opens nothing, and nothing closes it while an index is
// being opened.

#include "restore/ui/IndexChooserDialog.h"
#include "core/testing/QtPrinters.h"
#include "core/testing/ScopedDisplayLocale.h"
#include "restore/ui/QtIndexChooserPrompt.h"
#include "tests/support/DialogKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using restore::ui::IndexChooserDialog;

// Three indexes out of time order: D Photos of 2009-11-09, E Photos of 2009-11-02, and E Mail of
// 2009-12-01. Sorted newest last, they show as E Photos, D Photos, E Mail.
std::vector<job::FoundIndex> threeIndexes() {
    const auto found = [](char letter, const std::string& id) {
        return job::FoundIndex{letter, "_VORKAN{" + id + "}.bdx", id};
    };
    return {found('D', "Photos(2009-11-09-20-40-F)"), found('E', "Photos(2009-11-02-21-15-F)"),
            found('E', "Mail(2009-12-01-10-30-D)")};
}

// The index file a found record names, as its drive and file name.
QString fileOf(const job::FoundIndex& index) {
    // For example, 'D' and "_VORKAN{Photos(2009-11-09-20-40-F)}.bdx" give
    // "D:\_VORKAN{Photos(2009-11-09-20-40-F)}.bdx".
    return QChar::fromLatin1(index.letter) + QStringLiteral(":\\") +
           QString::fromStdString(index.fileName);
}

// `read` collects the file of each index the chooser opens. `duringRead`, when set, runs inside
// the open callback, while the dialog is still up.
class IndexChooserDialogTest : public ::testing::Test {
protected:
    // Runs the chooser through its prompt and acts on the dialog once it is up.
    void chooseAndThen(const std::function<void(IndexChooserDialog&)>& act) {
        // A zero timer fires inside the modal loop that chooseIndex starts, once the dialog is up.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<IndexChooserDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        restore::ui::QtIndexChooserPrompt prompt(nullptr,
                                                 QStringLiteral(CORE_RESOURCE_DIR "/icons"));
        // chooseIndex returns only after the dialog closes, so the tests check `read` after this
        // call.
        prompt.chooseIndex(threeIndexes(), [this](const job::FoundIndex& index) {
            read << fileOf(index);
            if (duringRead)
                duringRead();
        });
    }

    core::ScopedDisplayLocale locale;
    QStringList read;
    std::function<void()> duringRead;
};

TEST_F(IndexChooserDialogTest, ShowsTheIndexesNewestLastAndSelected) {
    chooseAndThen([](IndexChooserDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Backup Index"));
        QAbstractItemModel* model = dialog.grid()->model();
        QStringList headers, drives, jobs, types;
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row) {
            drives << model->index(row, 0).data().toString();
            jobs << model->index(row, 1).data().toString();
            types << model->index(row, 2).data().toString();
        }
        // The headers keep their trailing blanks.
        EXPECT_EQ(headers, (QStringList{QStringLiteral("Drive "), QStringLiteral("Backup job name"),
                                        QStringLiteral("Backup Type   "),
                                        QStringLiteral("Backup Time         ")}));
        // Rows follow the backup time, not the order of threeIndexes.
        EXPECT_EQ(drives,
                  (QStringList{QStringLiteral("E:"), QStringLiteral("D:"), QStringLiteral("E:")}));
        EXPECT_EQ(jobs, (QStringList{QStringLiteral("Photos"), QStringLiteral("Photos"),
                                     QStringLiteral("Mail")}));
        EXPECT_EQ(types.last(), QStringLiteral("Differential"));
        // The newest row, the last, starts selected.
        EXPECT_EQ(dialog.grid()->selectionModel()->selectedRows().value(0).row(), 2);
        EXPECT_FALSE(dialog.loadingLine()->isVisible());
        EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("&OK"));
        dialog.cancelButton()->click();
    });
    EXPECT_TRUE(read.isEmpty()) << "Cancel opens nothing";
}

TEST_F(IndexChooserDialogTest, OkOpensTheSelectedRowAndNothingClosesTheDialogMeanwhile) {
    bool stillOpen = false;
    QString loading;
    chooseAndThen([&](IndexChooserDialog& dialog) {
        // Row 1 is D Photos of 2009-11-09, the index `read` must get.
        dialog.grid()->selectRow(1);
        // While the index opens, close(), reject() and Escape are each tried; the dialog must stay
        // visible through all three.
        duringRead = [&] {
            loading = dialog.loadingLine()->isVisible() ? dialog.loadingLine()->text() : QString();
            EXPECT_FALSE(dialog.okButton()->isEnabled());
            EXPECT_FALSE(dialog.cancelButton()->isEnabled());
            dialog.close();
            dialog.reject();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &escape);
            stillOpen = dialog.isVisible();
        };
        dialog.okButton()->click();
    });
    EXPECT_EQ(read, QStringList{QStringLiteral("D:\\_VORKAN{Photos(2009-11-09-20-40-F)}.bdx")});
    // The loading line names the drive of the selected row.
    EXPECT_EQ(loading, QStringLiteral("Open backup index in drive (D:)..."));
    EXPECT_TRUE(stillOpen);
}

TEST_F(IndexChooserDialogTest, ADoubleClickOpensADataRowButNotTheHeader) {
    chooseAndThen([&](IndexChooserDialog& dialog) {
        QHeaderView* header = dialog.grid()->horizontalHeader();
        // A double click on the header of column 1 must open nothing.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                           QPoint(header->sectionPosition(1) + 5, header->height() / 2));
        EXPECT_TRUE(read.isEmpty());
        const QRect cell = dialog.grid()->visualRect(dialog.grid()->model()->index(0, 1));
        // A click on row 0 selects E Photos of 2009-11-02, and the double click then opens it.
        QTest::mouseClick(dialog.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dialog.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        // Cancel a dialog still shown so chooseIndex can return.
        if (dialog.isVisible())
            dialog.cancelButton()->click();
    });
    EXPECT_EQ(read, QStringList{QStringLiteral("E:\\_VORKAN{Photos(2009-11-02-21-15-F)}.bdx")});
}

TEST_F(IndexChooserDialogTest, TheCloseBoxClosesWhenNothingIsOpened) {
    // The close box closes the dialog when nothing is opening, and nothing is read.
    chooseAndThen([](IndexChooserDialog& dialog) { dialog.close(); });
    EXPECT_TRUE(read.isEmpty());
}

// Enter opens the selected index from the list the dialog opens in; a button the user moved to
// is pressed itself; Escape opens nothing.
TEST_F(IndexChooserDialogTest, EnterOpensTheSelectedIndex) {
    // Declared before `keys`, so it outlives the dialogs the factory makes, which refer to it.
    std::unique_ptr<restore::IndexChoice> choice;
    testsupport::DialogKeys keys([&] {
        choice = std::make_unique<restore::IndexChoice>(
            threeIndexes(), [this](const job::FoundIndex& index) { read << fileOf(index); });
        auto dialog = std::make_unique<IndexChooserDialog>(
            *choice, QStringLiteral(CORE_RESOURCE_DIR "/icons"));
        dialog->show();
        return dialog;
    });
    const std::vector<testsupport::DialogKeys::Stop> stops = keys.enterAtEveryStop();
    ASSERT_FALSE(stops.empty());
    // The dialog opens with focus in the table.
    EXPECT_EQ(stops.front().control, QStringLiteral("QTableView"));
    testsupport::expectEnterPressesTheDefault(stops, QStringLiteral("&OK"));
    // Counts the stops where Enter pressed OK alone; each such press opened one index, so `read`
    // must hold that many.
    const auto okPresses = std::count_if(stops.begin(), stops.end(), [](const auto& stop) {
        return stop.pressed == QStringList{QStringLiteral("&OK")};
    });
    EXPECT_EQ(read.size(), okPresses);
    EXPECT_FALSE(keys.openAfterEscape());
    // Escape adds nothing to `read`.
    EXPECT_EQ(read.size(), okPresses);
}

} // namespace

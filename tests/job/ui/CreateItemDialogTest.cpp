// The create-item dialog offscreen: the labels by type, what the boxes refuse (typed or
// pasted), OK's enabling, and the item handed over.

#include "../JobTestFixture.h"

#include "job/ui/CreateItemDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace job::ui {
namespace {

// One hand-over from the dialog: the kind, name and path of the item it created.
struct Created {
    ItemKind kind;
    QString name;
    QString path;
};

class CreateItemDialogTest : public JobTest {
public:
    // A Photos folder is put into the fixture's job first, so the dialog, built over
    // job.contents(), can find it as a duplicate. The window is shown and made active so the focus
    // checks hold.
    CreateItemDialogTest() {
        contentsCommands.appendCreatedItem(ItemKind::Folder, QStringLiteral("Photos"),
                                           QStringLiteral("/home/photos"));
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Goes through the clipboard and the box's paste, not key events, so it tests what the box
    // drops from a paste.
    static void paste(QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        box->paste();
    }

    std::vector<Created> created;
    // Records every item the dialog hands over into created, in order.
    CreateItemDialog dialog{job.contents(), prompt,
                            [this](ItemKind kind, const QString& name, const QString& path) {
                                created.push_back({kind, name, path});
                            }};
};

TEST_F(CreateItemDialogTest, TheLabelsFollowTheType) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Item"));
    // File is chosen at first. Choosing Folder changes both labels and puts focus in the name box.
    EXPECT_TRUE(dialog.fileOption()->isChecked());
    EXPECT_EQ(dialog.nameLabel()->text(), QStringLiteral("File name on disc:"));
    EXPECT_EQ(dialog.pathLabel()->text(),
              QStringLiteral("Full path of the file:  (Including original file name)"));
    dialog.folderOption()->click();
    EXPECT_EQ(dialog.nameLabel()->text(), QStringLiteral("Folder name on disc:"));
    EXPECT_EQ(dialog.pathLabel()->text(), QStringLiteral("Full path of the folder:"));
    EXPECT_TRUE(dialog.nameBox()->hasFocus());
}

TEST_F(CreateItemDialogTest, RefusedCharactersNeitherTypedNorPasted) {
    // The '/', ':' and '*' characters are refused both typed and pasted. In the path box '*' and
    // '?' are dropped but a backslash is kept, and Return with an empty path creates nothing.
    QTest::keyClicks(dialog.nameBox(), QStringLiteral("a/b:c*d.txt"));
    QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
    EXPECT_EQ(dialog.nameBox()->text(), QStringLiteral("abcd.txt"));
    dialog.nameBox()->clear();
    paste(dialog.nameBox(), QStringLiteral("a/b"));
    EXPECT_EQ(dialog.nameBox()->text(), QStringLiteral("ab"));
    paste(dialog.pathBox(), QStringLiteral("/da*ta/x?y\\z"));
    EXPECT_EQ(dialog.pathBox()->text(), QStringLiteral("/data/xy\\z"));
    EXPECT_TRUE(created.empty());
}

TEST_F(CreateItemDialogTest, OkIsEnabledForANameAndAPathBeyondTheRoot) {
    // OK stays off for a path of just the root / and turns on with one character after it.
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    QTest::keyClicks(dialog.nameBox(), QStringLiteral("data"));
    QTest::keyClicks(dialog.pathBox(), QStringLiteral("/"));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    QTest::keyClicks(dialog.pathBox(), QStringLiteral("d"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(CreateItemDialogTest, AFailedTestExplainsAndKeepsTheDialogOpen) {
    dialog.folderOption()->click();
    // " PHOTOS " matches the Photos folder once trimmed and compared without case. So OK shows a
    // critical Name Error and puts focus back on the name.
    QTest::keyClicks(dialog.nameBox(), QStringLiteral(" PHOTOS "));
    QTest::keyClicks(dialog.pathBox(), QStringLiteral("/data"));
    dialog.okButton()->click();
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("Item name duplicated with existing item."));
    EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Name Error"));
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_TRUE(dialog.nameBox()->hasFocus());

    dialog.nameBox()->setText(QStringLiteral(" Data "));
    // A path without a leading / is refused with Path Error and focus on the path box, and the
    // dialog stays open.
    dialog.pathBox()->setText(QStringLiteral("data"));
    dialog.okButton()->click();
    ASSERT_EQ(prompt.requests().size(), 2u);
    EXPECT_EQ(prompt.requests()[1].text, QStringLiteral("Invalid path format."));
    EXPECT_EQ(prompt.requests()[1].title, QStringLiteral("Path Error"));
    EXPECT_TRUE(dialog.pathBox()->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(created.empty());

    // Trimmed and stripped of its trailing slashes, " /data/// " becomes /data, and the name is
    // trimmed to Data. The item is handed over once and the dialog closes accepted.
    dialog.pathBox()->setText(QStringLiteral(" /data/// "));
    dialog.okButton()->click();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].kind, ItemKind::Folder);
    EXPECT_EQ(created[0].name, QStringLiteral("Data"));
    EXPECT_EQ(created[0].path, QStringLiteral("/data"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace job::ui

// Find in the restore tree: the dialog's search from the top, Find Next with its wrap, the
// messages, the reveal of a match and the state the buttons follow.

#include "PageFixture.h"

#include "restore/RestoreFind.h"
#include "restore/RestoreTreeBuilder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using restoretest::IndexLines;

// Each test starts from a page loaded with six rows, numbered from 1 in load order as the trailing
// comments show. BEACH.jpg is row 3, beach2.jpg is row 4 and Beach notes.txt is row 6.
class Find : public ::testing::Test, protected restoretest::PageFixture {
protected:
    Find() {
        load(IndexLines()
                 .folder(QStringLiteral("Photos\\"))                 // 1
                 .folder(QStringLiteral("Photos\\Trip\\"))           // 2
                 .file(QStringLiteral("Photos\\Trip\\BEACH.jpg"), 1) // 3
                 .file(QStringLiteral("Photos\\beach2.jpg"), 1)      // 4
                 .folder(QStringLiteral("Docs\\"))                   // 5
                 .file(QStringLiteral("Docs\\Beach notes.txt"), 1)); // 6
    }

    // The rows revealed from now on.
    std::vector<int> revealed() const {
        std::vector<int> rows;
        // Every recorded rowRevealed emission holds the revealed row number as its first argument.
        for (const QList<QVariant>& signal : reveals)
            rows.push_back(signal.at(0).toInt());
        return rows;
    }

    // Member initializers run before the constructor body, so this spy already listens when load()
    // runs. The base fixture is constructed first, so page exists here.
    QSignalSpy reveals{&page, &restore::RestorePageModel::rowRevealed};
};

// Without case, "beach" first hits row 3, BEACH.jpg. With case, a new search starts at the top and
// passes row 3 to hit row 4, beach2.jpg. The case-sensitive miss on "BEACH2" clears the text and
// the row, and a miss reveals nothing.
TEST_F(Find, CaseIsIgnoredUnlessAsked) {
    EXPECT_TRUE(page.findText(QStringLiteral("beach"), 0));
    EXPECT_EQ(page.findState().findRow, 3);
    EXPECT_EQ(page.findState().findString, "beach");
    EXPECT_TRUE(page.findText(QStringLiteral("beach"), 1));
    EXPECT_EQ(page.findState().findRow, 4);
    EXPECT_EQ(page.findState().findMatchCase, 1);
    EXPECT_FALSE(page.findText(QStringLiteral("BEACH2"), 1));
    EXPECT_EQ(page.findState().findString, "");
    EXPECT_EQ(page.findState().findRow, 0);
    EXPECT_EQ(revealed(), (std::vector<int>{3, 4}));
}

// Every search finds the first row whose name (upper-cased unless the case is asked) holds
// the text (upper-cased alike), ASCII names or not.
TEST(FindNames, AsTheNamesTextsHoldTheSearch) {
    // This test builds a tree on its own, with no page, and checks firstTreeMatch against an
    // oracle that applies QString's toUpper and contains.
    IndexLines lines;
    const QStringList names{QStringLiteral("ass.txt"),    QStringLiteral("Stra\u00dfe.txt"),
                            QStringLiteral("\u00c4rger"), QStringLiteral("\u00e4rger"),
                            QStringLiteral("MiXed 1"),    QStringLiteral("tab\x01ctl"),
                            QStringLiteral("\u00ff.jpg"), QStringLiteral("i\u0130")};
    for (const QString& name : names)
        lines.file(name, 1);
    restore::RestoreTree tree;
    tree.setRows(restore::buildTreeRows(lines.table(), QString()).rows);
    for (const QString& text :
         {QStringLiteral("ss"), QStringLiteral("SS"), QStringLiteral("\u00df"),
          QStringLiteral("\u00e4r"), QStringLiteral("\u00c4R"), QStringLiteral("xed"),
          QStringLiteral("XED"), QStringLiteral("\x01"), QStringLiteral("\u0178"),
          QStringLiteral("I"), QStringLiteral("i\u0130"), QStringLiteral(".JPG"), QString()})
        for (const int matchCase : {0, 1}) {
            // With case ignored, the expected result uses the search upper-cased, while
            // firstTreeMatch below still gets the raw text.
            const QString search = matchCase == 0 ? text.toUpper() : text;
            int expected = 0;
            // The scan runs from the last row up, so expected ends at the lowest matching row, or
            // 0 when nothing matches. An empty text matches row 1.
            for (int r = tree.rowCount(); r >= 1; --r) {
                const QString name = tree.row(r).name();
                if ((matchCase == 0 ? name.toUpper() : name).contains(search))
                    expected = r;
            }
            // Each call gets a fresh FindState, so no earlier search affects the result.
            restore::FindState state;
            EXPECT_EQ(restore::firstTreeMatch(tree, state, text, matchCase), expected)
                << text.toStdString() << ", case " << matchCase;
        }
}

TEST_F(Find, OnlyTheNameIsSearched) {
    // Names are searched without their path or trailing backslash, so text holding a separator
    // never matches.
    EXPECT_FALSE(page.findText(QStringLiteral("Trip\\"), 0));
    EXPECT_FALSE(page.findText(QStringLiteral("Photos\\"), 0));
    EXPECT_TRUE(page.findText(QString(), 0)); // an empty text matches the first row
    EXPECT_EQ(page.findState().findRow, 1);
}

// Without case, "beach" finds 3, then 4, then 6. The next step has nothing after 6, so it prompts
// once and resets the row to 0 but keeps the text. The step after that wraps to 3.
TEST_F(Find, FindNextGoesOnThenSaysSoOnceAndStartsAgain) {
    ASSERT_TRUE(page.findText(QStringLiteral("beach"), 0));
    page.findNextInRestoreTree();
    page.findNextInRestoreTree();
    EXPECT_EQ(page.findState().findRow, 6);
    EXPECT_TRUE(prompt.requests().empty());
    page.findNextInRestoreTree();
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, "No more matching item found.");
    EXPECT_EQ(prompt.requests()[0].title, "Find Next");
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Exclamation);
    EXPECT_EQ(page.findState().findRow, 0);
    EXPECT_EQ(page.findState().findString, "beach"); // Find Next stays enabled
    EXPECT_TRUE(page.buttons().findNext);
    // From row 0 the search starts again at the top.
    page.findNextInRestoreTree();
    EXPECT_EQ(page.findState().findRow, 3);
    EXPECT_EQ(revealed(), (std::vector<int>{3, 4, 6, 3}));
}

// findText ignores the current findRow of 4 and searches from row 1 again.
TEST_F(Find, TheDialogsSearchStartsAtTheTop) {
    ASSERT_TRUE(page.findText(QStringLiteral("beach"), 0));
    page.findNextInRestoreTree();
    ASSERT_EQ(page.findState().findRow, 4);
    EXPECT_TRUE(page.findText(QStringLiteral("beach"), 0));
    EXPECT_EQ(page.findState().findRow, 3);
}

TEST_F(Find, FindNextBeyondTheLastRowStartsAtTheTop) {
    ASSERT_TRUE(page.findText(QStringLiteral("beach"), 0));
    page.findNextInRestoreTree();
    page.findNextInRestoreTree();
    ASSERT_EQ(page.findState().findRow, 6);
    // With the last match now past the end of the tree, Find Next starts over at the top and finds
    // row 3 without any message.
    page.tree().removeRows(5, 2); // the tree now has fewer rows than the last match's number
    page.findNextInRestoreTree();
    EXPECT_EQ(page.findState().findRow, 3);
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(Find, TheDialog) {
    // Opens with the last successful text; a miss keeps it open with a message, a hit
    // closes it and the tree shows the row.
    ASSERT_TRUE(page.findText(QStringLiteral("Docs"), 0));
    QStringList startTexts;
    std::vector<bool> answers;
    bool modalWhileOpen = false;
    // The script stands in for the user while the dialog is open. The text passed to find is
    // trimmed, and the bool turns on the case match.
    findDialog.script = [&](restore::FindNameForm& form) {
        modalWhileOpen = state.gate.modalDialogOpen;
        startTexts << form.startText();
        answers.push_back(form.find(QStringLiteral("  zzz  "), false));
        answers.push_back(form.find(QStringLiteral("  beach2 "), true));
    };
    // The spy starts after the first findText, so it counts only the focus request from the
    // dialog's hit.
    QSignalSpy focus(&page, &restore::RestorePageModel::treeFocusRequested);
    page.openFind();
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(state.gate.modalDialogOpen);
    EXPECT_EQ(startTexts, QStringList{"Docs"});
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text, "No matching item found in backup index.");
    EXPECT_EQ(prompt.requests()[0].title, "Find Name");
    EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
    EXPECT_EQ(page.findState().findString, "beach2");
    EXPECT_EQ(page.findState().findRow, 4);
    EXPECT_EQ(focus.count(), 1);

    // After a miss the next dialog opens empty.
    findDialog.script = [&](restore::FindNameForm& form) {
        startTexts << form.startText();
        form.find(QStringLiteral("nothing"), false);
    };
    // The first open misses "nothing", which clears the saved text, so the second open starts
    // empty and Find Next is disabled.
    page.openFind();
    page.openFind();
    EXPECT_EQ(startTexts.last(), "");
    EXPECT_FALSE(page.buttons().findNext);
}

// canFind rejects empty or all-blank text, while text with blanks around a character is accepted.
TEST_F(Find, FindIsEnabledByMoreThanBlanks) {
    EXPECT_FALSE(restore::FindNameForm::canFind(QString()));
    EXPECT_FALSE(restore::FindNameForm::canFind(QStringLiteral("   ")));
    EXPECT_TRUE(restore::FindNameForm::canFind(QStringLiteral(" a ")));
}

} // namespace

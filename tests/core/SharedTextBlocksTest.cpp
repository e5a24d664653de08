#include "core/grids/SharedTextBlocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The names of a tree share their blocks; each must still behave as a QString of its own.
TEST(SharedTextBlocks, TextsOutliveTheirBlocksOwnerAndChangeAlone) {
    std::vector<QString> texts;
    QString tail;
    {
        core::SharedTextBlocks blocks;
        for (int i = 0; i < 20000; ++i) // several blocks
            texts.push_back(blocks.add(QStringLiteral("Folder\\Name %1.txt").arg(i)));
        tail = core::SharedTextBlocks::tail(texts[7], 7);
    }
    EXPECT_EQ(texts[0], "Folder\\Name 0.txt");
    EXPECT_EQ(texts[19999], "Folder\\Name 19999.txt");
    EXPECT_EQ(tail, "Name 7.txt");

    // Each text ends where a QString ends, also for the callers that read up to the NUL.
    EXPECT_EQ(QStringView(texts[1].utf16()), u"Folder\\Name 1.txt");
    EXPECT_EQ(QStringView(tail.utf16()), u"Name 7.txt");

    // A change stays with the text changed: never its neighbours in the block.
    texts[1].append(u"-long enough to need more room than the text had");
    texts[2].chop(4);
    texts[3][0] = u'X';
    tail.prepend(u">");
    EXPECT_EQ(texts[0], "Folder\\Name 0.txt");
    EXPECT_EQ(texts[2], "Folder\\Name 2");
    EXPECT_EQ(texts[3], "Xolder\\Name 3.txt");
    EXPECT_EQ(texts[4], "Folder\\Name 4.txt");
    EXPECT_EQ(texts[6], "Folder\\Name 6.txt");
    EXPECT_EQ(texts[7], "Folder\\Name 7.txt");
    EXPECT_EQ(tail, ">Name 7.txt");
}

TEST(SharedTextBlocks, LongAndEmptyTextsAndTailsOfOtherStrings) {
    core::SharedTextBlocks blocks;
    const QString longText(100000, u'a');
    EXPECT_EQ(blocks.add(longText), longText);
    EXPECT_TRUE(blocks.add(QStringView(u"")).isEmpty());
    EXPECT_EQ(core::SharedTextBlocks::tail(QStringLiteral("C:\\Data\\file"), 8), "file");
    const QString built = QStringLiteral("x") + QStringLiteral("\\leaf");
    EXPECT_EQ(core::SharedTextBlocks::tail(built, 2), "leaf");
    EXPECT_EQ(core::SharedTextBlocks::tail(built, 0), built);
    EXPECT_TRUE(core::SharedTextBlocks::tail(built, 6).isEmpty());
}

// Names read from an index arrive as UTF-8 and are decoded into the block where they stay:
// the room taken is what the text needs, not what its bytes took.
TEST(SharedTextBlocks, Utf8IsDecodedAsItStands) {
    core::SharedTextBlocks blocks;
    std::vector<QString> texts;
    for (int i = 0; i < 20000; ++i) // several blocks
        texts.push_back(blocks.addUtf8(QStringLiteral("Ordner\\Größe %1.txt").arg(i).toUtf8()));
    for (int i : {0, 1, 9999, 19999}) {
        EXPECT_EQ(texts[static_cast<std::size_t>(i)],
                  QStringLiteral("Ordner\\Größe %1.txt").arg(i));
        EXPECT_EQ(QStringView(texts[static_cast<std::size_t>(i)].utf16()),
                  QStringLiteral("Ordner\\Größe %1.txt").arg(i));
    }
    // A byte order mark stays a character; bytes that are not UTF-8 read as U+FFFD.
    EXPECT_EQ(blocks.addUtf8("\xEF\xBB\xBF"
                             "a\xFF"
                             "b"),
              QStringView(u"\uFEFFa\uFFFDb"));
    EXPECT_EQ(blocks.addUtf8(QByteArray(100000, 'a')), QString(100000, u'a'));
    EXPECT_TRUE(blocks.addUtf8("").isEmpty());
}

} // namespace

// Spelling in the paragraph text box, with the desktop's own dictionary.
#include "editor/ParagraphTextBox.h"
#include "editor/SpellCheck.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString dictionaries = QStringLiteral("/usr/share/hunspell");

// The line mixes two plain mistakes, "teh" and "wrk", with words that must pass, such as
// "well-known" and "don't". "Subjectt" and "Whatt" are wrong too, but stand inside << >> and must
// be skipped.
TEST(SpellCheck, MisspeltWordsAreFoundOutsideMarkersOnly)
{
    const Speller english(QStringLiteral("en_US"), dictionaries);
    ASSERT_TRUE(english.available()) << "hunspell-en-us is installed by scripts/install-deps";
    const QString line = QStringLiteral("The house by teh sea, well-known and don't <<Subjectt (Whatt)>> wrk.");
    QStringList found;
    for (const auto &[start, length] : SpellHighlighter::misspelt(line, english)) {
        found.append(line.mid(start, length));
    }
    EXPECT_EQ(found, (QStringList { QStringLiteral("teh"), QStringLiteral("wrk") }));
    EXPECT_TRUE(english.suggestions(QStringLiteral("teh")).contains(QStringLiteral("the")));

    // A language without a dictionary, or only its region missing.
    const Speller none(QStringLiteral("xx_YY"), dictionaries);
    EXPECT_FALSE(none.available());
    // Without a dictionary nothing is reported, rather than every word being marked as wrong.
    EXPECT_TRUE(SpellHighlighter::misspelt(line, none).isEmpty());
    EXPECT_TRUE(Speller(QStringLiteral("en_US"), dictionaries).available());
}

TEST(SpellCheck, TheTextBoxUnderlinesAndTheContextMenuReplaces)
{
    const Speller english(QStringLiteral("en_US"), dictionaries);
    ASSERT_TRUE(english.available());
    ParagraphTextBox box;
    box.checkSpelling(english);
    box.resize(400, 200);
    box.show();
    box.setPlainText(QStringLiteral("By teh sea"));
    const QTextBlock block = box.document()->firstBlock();
    bool underlined = false;
    // A syntax highlighter puts its formats in the block's layout and not in the document, so they
    // are looked up there. "teh" starts at 3 in "By teh sea" and is 3 long.
    for (const QTextLayout::FormatRange &r : block.layout()->formats()) {
        underlined |= r.start == 3 && r.length == 3
            && r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
    }
    EXPECT_TRUE(underlined);

    // The first suggestion, chosen in the context menu of the word, replaces it.
    QTextCursor c(block);
    // Position 4 lies between the "t" and the "e", so the menu is asked for inside the misspelt
    // word.
    c.setPosition(4);
    const QPoint at = box.cursorRect(c).center();
    QString chosen;
    // Queued before the menu opens: sendEvent() below returns once the menu is done with, so this
    // has to run from the menu's own event loop to choose an entry and close it.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction *first = menu->actions().value(0);
        chosen = first->text();
        first->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box.viewport()->mapToGlobal(at));
    QApplication::sendEvent(box.viewport(), &event);
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(box.toPlainText(), QStringLiteral("By ") + chosen + QStringLiteral(" sea"));
}

} // namespace

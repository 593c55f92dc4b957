/*
 * Extends QTextEdit with plain-text helpers, signals around keys and clicks, and spelling help.
 * The key signal goes out before the base class applies the key, so a slot can still change the
 * text; the mouse signals go out after it, so a slot finds the caret where the click put it. Once
 * checkSpelling has attached a highlighter, the context menu searches words in the same way and so
 * offers suggestions for the words that are underlined.
 */
#include "editor/ParagraphTextBox.h"

#include "editor/SpellCheck.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>

ParagraphTextBox::ParagraphTextBox(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false); // pasted text arrives as typed, so that its tags and entities can be decoded
    setTabChangesFocus(true);
}

int ParagraphTextBox::selectionStart() const
{
    return textCursor().selectionStart();
}

int ParagraphTextBox::selectionLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void ParagraphTextBox::setSelection(int start, int length)
{
    QTextCursor c = textCursor();
    c.setPosition(start);
    // The anchor stays at start and the caret goes behind the last character; a length of 0 just
    // places the caret.
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void ParagraphTextBox::replaceText(const QString &text, int caret)
{
    setPlainText(text);
    // The caret is held within the new text: 12 asked for in a text of 8 characters gives 8.
    setSelection(qBound(0, caret, int(text.size())), 0);
}

void ParagraphTextBox::keyPressEvent(QKeyEvent *event)
{
    emit keyAboutToApply();
    QTextEdit::keyPressEvent(event);
}

void ParagraphTextBox::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    emit mousePressed();
}

void ParagraphTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    emit mouseReleased();
}

void ParagraphTextBox::checkSpelling(const Speller &speller)
{
    // The first available speller is kept, so a second call does not put another highlighter on
    // the document. Only its address is stored: it must outlive this box.
    if (!speller.available() || speller_) {
        return;
    }
    speller_ = &speller;
    new SpellHighlighter(document(), speller);
}

void ParagraphTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    const QTextCursor at = cursorForPosition(event->pos());
    if (speller_ && !isReadOnly()) {
        const QTextBlock block = at.block();
        const int column = at.position() - block.position();
        for (const auto &[start, length] : SpellHighlighter::misspelt(block.text(), *speller_)) {
            // Both ends count: a word at column 3 with length 5 is hit from 3 to 8, so also just
            // behind its last letter.
            if (column < start || column > start + length) {
                continue;
            }
            QTextCursor word(block);
            word.setPosition(block.position() + start);
            word.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
            // Suggestions are inserted before the standard menu's first action, one after another,
            // and so keep the dictionary's order.
            QAction *first = menu->actions().value(0);
            const QStringList suggestions = speller_->suggestions(word.selectedText()).mid(0, 6);
            for (const QString &suggestion : suggestions) {
                QAction *replace = new QAction(suggestion, menu.get());
                // The lambda holds its own copy of the cursor, which still selects the misspelt
                // word, so insertText replaces that word.
                connect(replace, &QAction::triggered, this, [this, word, suggestion]() mutable {
                    word.insertText(suggestion);
                    setTextCursor(word);
                });
                menu->insertAction(first, replace);
            }
            if (!suggestions.isEmpty()) {
                menu->insertSeparator(first);
            }
            break;
        }
    }
    menu->exec(event->globalPos());
}

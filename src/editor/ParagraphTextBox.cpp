/*
 * Wraps QTextEdit with selection helpers and signals whose order against the base class matters: a
 * key is announced before it is applied, a mouse event after.
 */
#include "editor/ParagraphTextBox.h"

#include <QKeyEvent>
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
    // The anchor stays at the start and the caret ends behind the selection.
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void ParagraphTextBox::replaceText(const QString &text, int caret)
{
    setPlainText(text);
    // The caret is clamped to the new text, so a position beyond its end becomes the end.
    setSelection(qBound(0, caret, int(text.size())), 0);
}

void ParagraphTextBox::keyPressEvent(QKeyEvent *event)
{
    emit keyAboutToApply();
    QTextEdit::keyPressEvent(event);
}

void ParagraphTextBox::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so that listeners find the caret and selection already updated.
    QTextEdit::mousePressEvent(event);
    emit mousePressed();
}

void ParagraphTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    emit mouseReleased();
}

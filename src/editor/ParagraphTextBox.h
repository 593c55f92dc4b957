#pragma once

#include <QTextEdit>

class Speller;

// A plain-text box that tells its window about a key before the key is applied, and about mouse clicks.
class ParagraphTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit ParagraphTextBox(QWidget *parent = nullptr);

    // Characters before the caret (or the start of the selection), and the selection's length.
    int selectionStart() const;
    int selectionLength() const;
    void setSelection(int start, int length);
    // Replaces the text and puts the caret at `caret`.
    void replaceText(const QString &text, int caret);
    // Misspelt words underlined, and the dictionary's suggestions first in the context menu of one.
    void checkSpelling(const Speller &speller);

signals:
    void keyAboutToApply();
    void mousePressed();
    void mouseReleased();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    const Speller *speller_ = nullptr;
};

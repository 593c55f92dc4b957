#pragma once

#include <QPushButton>

// A button whose caption is a pair of words with its icon between them ("Zoom", the glass, "Out"). Its text
// stays the whole caption, so that screen readers and the caption checks read "Zoom Out".
class ZoomButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    struct Parts {
        QRect firstWord;
        QRect icon;
        QRect secondWord;
    };
    // Where the two words and the icon are drawn in the button's present size.
    Parts parts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList words() const;
    int gap() const;
    int contentWidth() const;
};

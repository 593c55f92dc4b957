#pragma once

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

// A button whose caption wraps onto further lines when it is wider than the button, as "Create New
// Chapter" does; the caption itself stays as written. Asks only for the width of its longest word.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override
    {
        const QStringList words = text().split(u' ', Qt::SkipEmptyParts);
        int widest = 0;
        for (const QString &word : words) {
            widest = std::max(widest, fontMetrics().horizontalAdvance(word));
        }
        const QSize plain = QPushButton::sizeHint();
        return { widest + 2 * margin(), plain.height() + fontMetrics().lineSpacing() };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.drawItemText(rect().adjusted(margin(), 0, -margin(), 0), Qt::AlignCenter | Qt::TextWordWrap, palette(),
            isEnabled(), text(), QPalette::ButtonText);
    }

private:
    int margin() const { return style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) + 2; }
};

#pragma once

#include <QLabel>
#include <QPainter>
#include <QStyle>

// A path on one line that, when it does not fit, loses its middle rather than its ends, so that the first
// folders and the file name both show. text() stays the whole path.
class ElidedPathLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The whole path, also as the tool tip.
    void setPath(const QString &shown, const QString &path)
    {
        setText(shown);
        setToolTip(path);
    }

    QSize minimumSizeHint() const override { return { 0, QLabel::minimumSizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(),
            fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()), foregroundRole());
    }
};

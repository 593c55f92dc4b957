/*
 * Shows the legend's text in a scroll area, with an optional note at its right, and chooses the
 * largest font size tried at which the text fits. Changes of text, note, size or font all lead to
 * fit(), which does the whole layout and remembers the inputs it last worked from, so that
 * repeated calls cost little.
 */
#include "reader/ReaderLegend.h"

#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int noteGap = 12; // pixels between the text and the note

} // namespace

ReaderLegend::ReaderLegend(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("legendArea"));
    area_ = new QScrollArea(this);
    area_->setAccessibleName(tr("Legend"));
    area_->setFrameShape(QFrame::NoFrame);
    area_->setFocusPolicy(Qt::NoFocus); // the window takes every key
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // fit() sizes the label itself; a resizable area would override that.
    area_->setWidgetResizable(false);
    area_->viewport()->setAutoFillBackground(false);
    area_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // Created without a parent because setWidget() below hands its ownership to the scroll area.
    text_ = new QLabel;
    text_->setObjectName(QStringLiteral("lblLegend"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setAutoFillBackground(false);
    area_->setWidget(text_);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("lblSlideShow"));
    note_->setAccessibleName(tr("Slide show"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    note_->hide();
}

void ReaderLegend::setText(const QString &text)
{
    text_->setText(text);
    setNote(QString()); // the note lasts until the next display replaces the legend
    area_->verticalScrollBar()->setValue(0);
    // setNote() has already laid out the new text, so this normally finds the same inputs and
    // returns at once.
    fit();
}

void ReaderLegend::setNote(const QString &note)
{
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    fit();
}

void ReaderLegend::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

void ReaderLegend::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fit();
    }
}

void ReaderLegend::fit()
{
    Fitted wanted { text_->text(), note_->text(), size(), font() };
    if (wanted == fitted_) {
        return;
    }
    // The note takes what it needs at the right, at most a third of the width.
    int textWidth = width();
    if (!note_->text().isEmpty()) {
        // With a width of 900 and a note 98 wide, the note gets 100 and the text 900 - 100 - 12 =
        // 788. A longer note is held to 300 and wraps.
        const int noteWidth = qMin(note_->fontMetrics().horizontalAdvance(note_->text()) + 2, width() / 3);
        note_->setGeometry(width() - noteWidth, 0, noteWidth, height());
        textWidth = qMax(0, width() - noteWidth - noteGap);
    }
    area_->setGeometry(0, 0, textWidth, height());

    const qreal smallest = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont).pointSizeF();
    // Starts from this widget's own font, not the label's reduced one, so the text grows back when
    // there is room again.
    QFont f = font();
    const QString &text = text_->text();
    const auto fits = [&](const QFont &candidate) {
        // The label keeps the font tried last, so the size at which the loop stops is already set
        // on it.
        text_->setFont(candidate);
        return text_->heightForWidth(textWidth) <= height();
    };
    while (!fits(f) && f.pointSizeF() - 1 >= smallest) {
        f.setPointSizeF(f.pointSizeF() - 1);
    }
    // From 12 points with a smallest of 8.5, the loop tries 11, 10 and 9 and stops, as 8 would be
    // too small; this step then takes 8.5 itself.
    if (!fits(f) && f.pointSizeF() > smallest) {
        f.setPointSizeF(smallest);
        text_->setFont(f);
    }
    const bool oneLine = !text.contains(u'\n') && text_->fontMetrics().horizontalAdvance(text) <= textWidth;
    text_->setAlignment((oneLine ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    const bool scrolls = text_->heightForWidth(textWidth) > height();
    // Where the rest scrolls, the text narrows by the scroll bar's width.
    area_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Read after the policy is set, since a visible bar takes its width from the viewport.
    // Narrower text may wrap onto more lines, hence the height is worked out anew below.
    const int shownWidth = area_->viewport()->width();
    text_->resize(shownWidth, scrolls ? text_->heightForWidth(shownWidth) : height());
    fitted_ = std::move(wanted);
}

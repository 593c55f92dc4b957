#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;

// The legend under the reader's grid: the paragraph's text, whole at any length. The text takes the window's
// font, smaller where that lets it fit, never below the desktop's small font; what still does not fit scrolls.
// One alignment at every zoom level: a text of one line is centred, a longer one reads from the left. A note
// (the slide show's state) stands beside the text, never in its place.
class ReaderLegend : public QWidget {
    Q_OBJECT
public:
    explicit ReaderLegend(QWidget *parent);

    QLabel *text() const { return text_; }
    void setText(const QString &text);
    // An empty note hides it.
    void setNote(const QString &note);
    QLabel *note() const { return note_; }
    QScrollArea *scrollArea() const { return area_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fit();

    QScrollArea *area_ = nullptr;
    QLabel *text_ = nullptr;
    QLabel *note_ = nullptr;
    // What the text was last fitted to: a new screen with the same legend measures nothing.
    struct Fitted {
        QString text;
        QString note;
        QSize size;
        QFont font;
        bool operator==(const Fitted &) const = default;
    };
    Fitted fitted_;
};

#pragma once

#include "reader/GridPlacement.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class PictureBox;
class QLabel;
class ReaderLegend;

// A window the reader's pictures and legend appear on: the reader itself or the full-screen view. Both
// carry the same 21 picture controls, the enlarged-picture control and the legend, and hand the mouse
// events on them to the reader.
class PictureScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureCount = 21;

    explicit PictureScreen(QWidget *parent = nullptr);

    std::array<PictureBox *, PictureCount> imgImage {};
    PictureBox *imgFullSize = nullptr;
    QLabel *lblLegend = nullptr;

    double MaxTotalHeight = 0; // the grid's height, down to 0.5 above the legend
    qint32 DisplayedParagraph = 0; // the paragraph shown last here

    // What each picture control shows (its path, empty for none) and where it stands in the grid; a picture
    // that lost its room in a smaller window keeps its path and has no place until the window grows again.
    std::array<QString, PictureCount> tag;
    std::array<std::optional<GridPlacement::Place>, PictureCount> place;
    QString fullSizeTag;

    // The controls that hold a path and a place, and the legend, shown again.
    void showTaggedPictures();
    void hidePictures();
    void setLegend(const QString &text);
    // Beside the legend's text until the next legend replaces it.
    void setLegendNote(const QString &note);
    // The legend's place; its text is made smaller where it would not fit it, down to the desktop's small
    // font, and scrolls beyond.
    void setLegendGeometry(const QRect &rect);
    ReaderLegend *legendArea() const { return legend_; }
    // A click on the legend edits the paragraph; the text stays fully readable either way.
    void setLegendClickable(bool clickable);
    bool legendClickable() const { return legendClickable_; }
    void setPictureToolTips(const QString &tip);
    // Positions and sizes the controls from their places in the 0-100 units of this window.
    void applyPlaces();
    // The shown picture that has the keyboard focus; -1: none.
    int focusedPicture() const;

    virtual void Form_Activate() = 0;

signals:
    void imageMouseDown(int index, Qt::MouseButton button);
    void fullSizeMouseDown(Qt::MouseButton button);
    void legendClicked();
    void pictureHovered(int index); // -1: over no picture
    void hidden();

protected:
    void hideEvent(QHideEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ReaderLegend *legend_ = nullptr;
    bool legendClickable_ = false;
};

/*
 * Gives the reader a black full-screen window to draw its pictures and legend on. The window keeps
 * no place in the story: it reads the shared reader state and asks the reader to display the
 * matching chapter, paragraph or selection. The reader draws here while its DisplayForm points to
 * this window, and leaving points it back. Keys are offered to the reader's handler before the
 * base class.
 */
#include "reader/frmFullScreen.h"

#include "platform/WindowScale.h"
#include "reader/frmVistamo.h"
#include "store/GeneralModule.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

using namespace GeneralModule;

frmFullScreen::frmFullScreen(frmVistamo &reader)
    : reader_(reader)
{
    setObjectName(QStringLiteral("frmFullScreen"));
    setWindowState(Qt::WindowFullScreen);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    // The legend's scroll bar, dark too.
    dark.setColor(QPalette::Button, QColor(48, 48, 48));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Light, QColor(96, 96, 96));
    dark.setColor(QPalette::Midlight, QColor(72, 72, 72));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(24, 24, 24));
    dark.setColor(QPalette::Shadow, Qt::black);
    setPalette(dark);
}

void frmFullScreen::setVisible(bool visible)
{
    // The whole screen, without frame or title bar, each time it is shown, whoever shows it.
    if (visible) {
        setWindowState(windowState() | Qt::WindowFullScreen);
    }
    PictureScreen::setVisible(visible);
}

void frmFullScreen::resizeEvent(QResizeEvent *event)
{
    PictureScreen::resizeEvent(event);
    Form_Resize();
}

void frmFullScreen::Form_Resize()
{
    if (!isVisible()) {
        // A size set before the view is shown needs no work here, as Form_Activate() does the
        // layout itself.
        return;
    }
    LayoutLegend();
    // Laid out for another size (the desktop maximizes the view after showing it): again for this one.
    if (laidOutSize_.isValid() && laidOutSize_ != size() && reader_.DisplayForm == this) {
        reader_.RelayoutShownPictures();
    }
    laidOutSize_ = size();
}

void frmFullScreen::LayoutLegend()
{
    const WindowScale s(size());
    const bool reading = reader_.readingMode();
    const double height
        = (reading ? 3.1 : 1.1) * s.unitsY(fontMetrics().boundingRect(QStringLiteral("1234567890ABCDEF")).height());
    const double top = 100 - height - 0.5;
    setLegendGeometry(s.rect(5, top, 90, height));
    setLegendClickable(reading && bool(showParagraphEditor));
    MaxTotalHeight = top - 0.5;
}

void frmFullScreen::Form_Activate()
{
    LayoutLegend();
    // Recorded before drawing, so that a later resize to this same size does not lay the pictures
    // out again.
    laidOutSize_ = size();
    const QWidget *caller = CallingForm;
    const auto named = [caller](const char *name) { return caller && caller->objectName() == QLatin1String(name); };
    // No caller, the reader, the main window or the editor means a fresh display below; any other
    // caller gets the pictures already chosen.
    if (caller && caller != &reader_ && !named("frmOpenChapter") && !named("frmEditParagraph")) {
        showTaggedPictures(); // back from the indexing window
        return;
    }
    repaint();
    if (reader.CurrentChapter == 0) {
        reader.CurrentParagraph = 0;
        setPictureToolTips(tr("Click to index picture"));
        reader_.DisplayUndefined(reader.FileSelection, 30000);
    } else if (reader.CurrentParagraph == 0) {
        reader_.DisplayChapter();
    } else {
        reader_.DisplayParagraph();
    }
    lblLegend->show();
}

void frmFullScreen::keyPressEvent(QKeyEvent *event)
{
    if (!reader_.Form_KeyDown(*event, true)) {
        PictureScreen::keyPressEvent(event);
    }
}

void frmFullScreen::closeEvent(QCloseEvent *event)
{
    if (QCoreApplication::closingDown()) {
        event->accept();
        return;
    }
    // The view is hidden, not closed, because the reader owns it and shows it again.
    event->ignore();
    ReturnToReader();
}

void frmFullScreen::ReturnToReader()
{
    reader_.DisplayForm = &reader_;
    // Shown before this view hides, so that one of the two stays on the screen.
    reader_.show();
    hide();
}

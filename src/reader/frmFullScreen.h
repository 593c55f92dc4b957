#pragma once

#include "reader/PictureScreen.h"

#include <QPointer>

class frmVistamo;

// The reader's pictures and legend on the whole screen, without its buttons. Every key and mouse action
// goes to the reader, which draws here while this is its display form.
class frmFullScreen : public PictureScreen {
    Q_OBJECT
    // The indexing window writes itself here when it brings this view back.
    Q_PROPERTY(QWidget *CallingForm READ callingForm WRITE setCallingForm)
public:
    explicit frmFullScreen(frmVistamo &reader);

    QPointer<QWidget> CallingForm;
    QWidget *callingForm() const { return CallingForm; }
    void setCallingForm(QWidget *form) { CallingForm = form; }

    void Form_Activate() override;
    void Form_Resize();
    void ReturnToReader();
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void LayoutLegend();

    frmVistamo &reader_;
    QSize laidOutSize_;
};

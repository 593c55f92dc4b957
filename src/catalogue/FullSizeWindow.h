#pragma once

#include <QWidget>

// A full-size window: created once, then hidden and shown in the shared place. Its activation runs once per
// showing: coming back from a message box or another program is no new opening, so what the user typed
// stays. A request to close it leaves it as its "Exit" does (while the program runs and an album is open),
// and so do Escape and Q when they reach the window itself; every other key that reaches it is dropped.
class FullSizeWindow : public QWidget {
    Q_OBJECT
public:
    explicit FullSizeWindow(QWidget *parent = nullptr);

public slots:
    virtual void Form_Activate() = 0;
    virtual void Form_Deactivate();
    virtual void Form_Resize() = 0;

protected:
    virtual void leaveWindow() = 0; // what "Exit" does

    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

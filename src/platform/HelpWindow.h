#pragma once

#include <QTextBrowser>

// The help file, an HTML document beside the program, shown by F1.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    // Shows the help window at its contents; one window for the whole run.
    static HelpWindow *showHelp();
};

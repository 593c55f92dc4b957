#pragma once

#include <QTextBrowser>

class QLineEdit;
class QToolButton;

// The help file, an HTML document beside the program, shown in one help window for the whole run. Each
// window of the program has a section whose anchor is the window's objectName, so F1 opens the help on
// the part that describes the window it was pressed in.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    static const QString contents; // the anchor of the table of contents

    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the help window at a section (its contents when the help has no such section).
    static HelpWindow *showHelp(const QString &section = contents);
    // Shows the help window at the section of the window that holds the widget.
    static HelpWindow *showHelpFor(const QWidget *widget);
    // F1 anywhere in the program opens the help on the window it was pressed in.
    static void installContextHelp();

    bool hasSection(const QString &name) const;
    // The section of the widget's window, or of the window it was opened over (a message box, a file
    // dialog); the contents when none has one.
    QString sectionFor(const QWidget *widget) const;

    QToolButton *cmdBack;
    QToolButton *cmdForward;
    QToolButton *cmdContents;
    QLineEdit *txtSearch;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildBar();
    // Finds the next place that holds the search text, from the top again after the last one.
    void search();
    void load();
    void goTo(const QString &section);
    void stayUsableOver(QWidget *modal);
    void moveTo(QWidget *owner);

    QWidget *bar_ = nullptr; // above the text, in the margin the text leaves for it
};

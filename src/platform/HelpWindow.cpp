#include "platform/HelpWindow.h"

#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QPointer>

HelpWindow::HelpWindow(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(GeneralModule::programTitle() + QStringLiteral(" Help"));
    setOpenExternalLinks(false);
    resize(720, 640);
}

HelpWindow *HelpWindow::showHelp()
{
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    QFile file(GeneralModule::helpFilePath());
    if (file.open(QIODevice::ReadOnly)) {
        window->setHtml(QString::fromUtf8(file.readAll()));
    } else {
        window->setPlainText(QStringLiteral("The help file %1 cannot be read.").arg(GeneralModule::helpFilePath()));
    }
    window->scrollToAnchor(QStringLiteral("contents"));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

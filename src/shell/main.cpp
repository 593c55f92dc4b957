#include "editor/frmEditParagraph.h"
#include "platform/ProgramIcon.h"
#include "platform/QtDialogs.h"
#include "reader/frmVistamo.h"
#include "shell/frmOpenChapter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumibook"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(LUMIBOOK_VERSION_MAJOR).arg(LUMIBOOK_VERSION_MINOR).arg(LUMIBOOK_VERSION_PATCH));
    QApplication::setWindowIcon(GeneralModule::programIcon());
    QtDialogs dialogs;
    GeneralModule::setDefaultDialogs(&dialogs);
    GeneralModule::installParagraphEditor();

    GeneralModule::installReader();
    frmOpenChapter window;
    if (!window.Form_Load()) {
        return 0;  // another instance runs
    }
    window.show();
    return app.exec();
}

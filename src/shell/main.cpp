#include "catalogue/PictureDecoder.h"
#include "editor/frmEditParagraph.h"
#include "platform/HelpWindow.h"
#include "platform/ProgramIcon.h"
#include "platform/QtDialogs.h"
#include "platform/Translations.h"
#include "reader/frmVistamo.h"
#include "shell/CommandLine.h"
#include "shell/frmOpenChapter.h"
#include "store/Database.h"
#include "thumbnails/ThumbnailCache.h"

#include <QApplication>
#include <QImageReader>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Lumibook"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3\nQt %4, %5")
                                                .arg(LUMIBOOK_VERSION_MAJOR)
                                                .arg(LUMIBOOK_VERSION_MINOR)
                                                .arg(LUMIBOOK_VERSION_PATCH)
                                                .arg(QString::fromLatin1(qVersion()), engineVersions()));
    CommandLine command;
    {
        // No window system yet: a terminal without a display is answered too.
        const QCoreApplication terminal(argc, argv);
        GeneralModule::installTranslations(); // the answers in the user's language too
        command = readCommandLine(QCoreApplication::arguments());
    }
    if (command.exitCode) {
        std::fputs(command.output.toLocal8Bit().constData(), stdout);
        std::fputs(command.errors.toLocal8Bit().constData(), stderr);
        return *command.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral(LUMIBOOK_APP_ID));
    GeneralModule::installTranslations();
    // Qt refuses pictures over 128 MB decoded, which turns a TIFF or WebP photograph of 35 megapixels or more
    // into an "invalid picture" that the reader offers to delete; only absurd sizes are refused.
    QImageReader::setAllocationLimit(pictureMemoryLimitMB);
    QApplication::setWindowIcon(GeneralModule::programIcon());
    QtDialogs dialogs;
    GeneralModule::setDefaultDialogs(&dialogs);
    HelpWindow::installContextHelp();
    GeneralModule::installParagraphEditor();

    // Without a folder of the user's own, pictures come from their files only.
    installThumbnailCache(ThumbnailCache::open(ThumbnailCache::userFolder()));
    GeneralModule::installReader();
    frmOpenChapter window;
    if (!window.Form_Load(command.album)) {
        return 0; // another instance runs
    }
    window.show();
    QTimer::singleShot(0, &window, &frmOpenChapter::OfferSampleStory); // asked over the window, once it is seen
    const int code = app.exec();
    installThumbnailCache(nullptr); // its last copies written while the application still stands
    return code;
}

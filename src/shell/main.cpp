#include "catalogue/PictureDecoder.h"
#include "editor/frmEditParagraph.h"
#include "platform/HelpWindow.h"
#include "platform/ProgramIcon.h"
#include "platform/QtDialogs.h"
#include "reader/frmVistamo.h"
#include "shell/frmOpenChapter.h"
#include "store/Database.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <QUrl>

namespace {

// The album asked for on the command line, as a full path: start-up makes another folder the current one,
// and a running instance that takes the album over has a current folder of its own.
QString albumArgument(const QApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Turns your pictures into an illustrated story."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("album"),
        QStringLiteral("The album to open (.alb) instead of the one opened last."), QStringLiteral("[album]"));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) {
        return {};
    }
    const QUrl url(arguments.first());
    const QString path = url.isLocalFile() ? url.toLocalFile() : arguments.first();
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumibook"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3\nQt %4, %5")
                                            .arg(LUMIBOOK_VERSION_MAJOR).arg(LUMIBOOK_VERSION_MINOR).arg(LUMIBOOK_VERSION_PATCH)
                                            .arg(QString::fromLatin1(qVersion()), engineVersions()));
    QApplication::setDesktopFileName(QStringLiteral(LUMIBOOK_APP_ID));
    // Qt refuses pictures over 128 MB decoded, which turns a TIFF or WebP photograph of 35 megapixels or more
    // into an "invalid picture" that the reader offers to delete; only absurd sizes are refused.
    QImageReader::setAllocationLimit(pictureMemoryLimitMB);
    QApplication::setWindowIcon(GeneralModule::programIcon());
    const QString album = albumArgument(app);
    QtDialogs dialogs;
    GeneralModule::setDefaultDialogs(&dialogs);
    HelpWindow::installContextHelp();
    GeneralModule::installParagraphEditor();

    GeneralModule::installReader();
    frmOpenChapter window;
    if (!window.Form_Load(album)) {
        return 0; // another instance runs
    }
    window.show();
    QTimer::singleShot(0, &window, &frmOpenChapter::OfferSampleStory); // asked over the window, once it is seen
    return app.exec();
}

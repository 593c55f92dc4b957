/*
 * Asks for the picture size and an empty folder, then runs the export behind a progress window.
 * cmdExport_Click repeats the folder question until it gets a usable folder or none, and
 * exportInto drives a BookExport whose signals update the progress and end a local event loop. The
 * result of exportInto decides whether this window closes.
 */
#include "export/frmExportStory.h"

#include "export/BookExport.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

using namespace GeneralModule;

namespace {

constexpr int kListedLeftOut = 10;

// Where a book is likely to be kept: Documents, else Pictures, else home.
QString startFolder()
{
    for (const auto location :
        { QStandardPaths::DocumentsLocation, QStandardPaths::PicturesLocation, QStandardPaths::HomeLocation }) {
        const QString folder = QStandardPaths::writableLocation(location);
        // The location can come back empty, or name a folder that does not exist; either way the
        // next one is tried.
        if (!folder.isEmpty() && QDir(folder).exists()) {
            return folder;
        }
    }
    return QDir::homePath();
}

// Begins with a blank line because it is appended to the closing message. With 12 files it lists
// ten and then "... and 2 more"; with none it adds nothing.
QString leftOutList(const QStringList &files)
{
    if (files.isEmpty()) {
        return {};
    }
    QStringList shown;
    for (const QString &file : files.mid(0, kListedLeftOut)) {
        shown.append(QDir::toNativeSeparators(file));
    }
    if (files.size() > kListedLeftOut) {
        shown.append(QCoreApplication::translate("frmExportStory", "... and %1 more").arg(files.size() - kListedLeftOut));
    }
    return QCoreApplication::translate("frmExportStory", "\n\nThese pictures could not be read and were left out:\n") + shown.join(u'\n');
}

} // namespace

frmExportStory::frmExportStory(const QVector<qint32> &chapterIds, const QString &chapterName, QWidget *parent)
    : QDialog(parent)
    , chapterIds_(chapterIds)
    , title_(albumBookTitle())
{
    setObjectName(QStringLiteral("frmExportStory"));
    setWindowTitle(chapterName.isEmpty() ? tr("Export Story") : tr("Export Chapter"));
    const QString story = chapterName.isEmpty() ? tr("The story of the album '%1'").arg(title_)
                                                : tr("The chapter '%1'").arg(chapterName);
    lblStory = new QLabel(story + tr(" will be written as a book that opens in any web browser."), this);
    lblStory->setObjectName(QStringLiteral("lblStory"));
    lblStory->setWordWrap(true);
    lblSize = new QLabel(tr("Size of the pictures (longest side):"), this);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    cboSize = new QComboBox(this);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    for (const int pixels : { 800, 1200, 1600, 2400 }) {
        // The pixel count travels as the item's data, so the translated label is never parsed.
        cboSize->addItem(tr("%1 pixels").arg(pixels), pixels);
    }
    // Zero is copySize's value for no limit.
    cboSize->addItem(tr("Original size"), 0);
    // DefaultLongEdge has to be one of the sizes above. Otherwise findData gives -1, nothing is
    // selected, and exportInto would read 0, the original size.
    cboSize->setCurrentIndex(cboSize->findData(BookPictures::DefaultLongEdge));
    lblSize->setBuddy(cboSize);
    cmdExport = new QPushButton(tr("Export..."), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblStory, 0, 0, 1, 3);
    grid->addWidget(lblSize, 1, 0);
    grid->addWidget(cboSize, 1, 1, 1, 2);
    grid->setRowMinimumHeight(2, 12);
    grid->addWidget(cmdExport, 3, 1);
    grid->addWidget(cmdCancel, 3, 2);
    grid->setColumnStretch(0, 1);

    connect(cmdExport, &QPushButton::clicked, this, &frmExportStory::cmdExport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(460);
}

void frmExportStory::cmdExport_Click()
{
    QString start = startFolder();
    for (;;) {
        const auto folder = dialogs().chooseFolder(tr("Choose an empty folder for the book"), start);
        if (!folder) {
            // Cancelling the folder question leaves this window open with the chosen size.
            return;
        }
        if (BookExport::isEmptyFolder(*folder)) {
            if (exportInto(*folder)) {
                accept();
            }
            return;
        }
        dialogs().message(BookExport::notEmptyMessage(*folder), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        // The next question opens at the refused folder, where an empty one can be picked or made
        // nearby.
        start = *folder;
    }
}

bool frmExportStory::exportInto(const QString &folder)
{
    BookExport book(title_, chapterIds_, folder, cboSize->currentData().toInt());
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("prgExport"));
    progress.setWindowTitle(windowTitle());
    progress.setLabelText(tr("Choosing the pictures"));
    progress.setCancelButtonText(tr("Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // By default the dialog resets and hides itself when the value reaches the maximum. That would
    // happen at the end of the planning, before the pictures are counted from the start again.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumWidth(360);
    connect(&book, &BookExport::planning, &progress, [&progress](int done, int total) {
        progress.setLabelText(tr("Choosing the pictures of paragraph %1 of %2").arg(done).arg(total));
        // The maximum is set first, since the progress bar ignores a value outside its current
        // range.
        progress.setMaximum(total);
        progress.setValue(done);
    });
    connect(&book, &BookExport::picturesWritten, &progress, [&progress](int done, int total) {
        progress.setLabelText(tr("%1 of %2 pictures").arg(done).arg(total));
        progress.setMaximum(total);
        progress.setValue(done);
    });
    connect(&progress, &QProgressDialog::canceled, &book, &BookExport::cancel);
    QEventLoop loop;
    // Connected before start, so that the signal is not missed if the export ends early.
    connect(&book, &BookExport::finished, &loop, &QEventLoop::quit);
    progress.show();
    book.start();
    // An export that ended within start has already sent its signal, and quit has no effect on a
    // loop that is not running yet. Entering the loop then would wait for a signal that has gone
    // by.
    if (book.outcome() == BookExport::Outcome::Running) {
        loop.exec();
    }
    progress.hide();

    switch (book.outcome()) {
    case BookExport::Outcome::Cancelled:
    // The loop can also end without a result, for instance when the application quits; that counts
    // as cancelled.
    case BookExport::Outcome::Running:
        return false;
    case BookExport::Outcome::Failed:
        dialogs().message(book.error(), Dialogs::Buttons::Ok, Dialogs::Icon::Critical);
        // True after a failure as well: the error has been shown, and the window closes as it does
        // after a success.
        return true;
    case BookExport::Outcome::Done:
        break;
    }
    const QString text = tr("The book is written in %1.").arg(QDir::toNativeSeparators(folder))
        + leftOutList(book.leftOut()) + tr("\n\nDo you want to open it in your web browser ?");
    if (dialogs().message(text, Dialogs::Buttons::YesNo, Dialogs::Icon::Question) == Dialogs::Answer::Yes) {
        // fromLocalFile encodes characters such as '#' in the folder's name, which would otherwise
        // be read as part of the address syntax.
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder + QStringLiteral("/index.html")));
    }
    return true;
}

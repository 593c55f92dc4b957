// The picture grid of the reader: pictures handed out by the selection, laid in rows on the display form.
#include "reader/frmVistamo.h"

#include "cache/PictureCache.h"
#include "catalogue/EngineErrorReport.h"
#include "catalogue/PictureBox.h"
#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditImage.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/WindowScale.h"
#include "selection/ParagraphMarkup.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"
#include "store/CommonProcedures.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

using namespace GeneralModule;

namespace {

enum Status : qint16 { NotPlaced = 0, Placed = 1, ScreenFull = 2 };

// A natural size in pixels as 0-100 units of the form.
QSizeF inUnits(QSize natural, const QWidget &form)
{
    const WindowScale s(form.size());
    return { s.unitsX(natural.width()), s.unitsY(natural.height()) };
}

// The pixels a picture of this size in units takes on the form.
QSize decodeSize(QSizeF units, const QWidget &form)
{
    const QSizeF pixels(units.width() * form.width() / 100.0, units.height() * form.height() / 100.0);
    return (pixels * form.devicePixelRatioF()).toSize();
}

} // namespace

void frmVistamo::DisplayImagesFromList(qint16 Nblines, bool DisplayAgain)
{
    PictureScreen &form = *DisplayForm;
    // Controls keep showing until the new screen is centred, where each is shown or hidden once: nothing
    // paints in between, and switching twenty-one controls off and on again costs as much as the rest.
    for (int i = 0; i < PictureCount; ++i) {
        form.tag[i].clear();
        form.place[i].reset();
    }
    form.imgFullSize->hide();
    pending_.clear();
    LastImageDisplayed.clear(); // the legend never describes a picture of another screen
    PictureSelection &selection = pictureSelection();
    bool firstOfScreen = true;
    bool asked = false;
    for (int i = 0; i < PictureCount; ++i) {
        qint16 status = NotPlaced;
        while (status == NotPlaced) {
            // A replayed screen whose first picture cannot be shown any more goes on with the next one.
            const QString file = selection.NextPictureFile(DisplayAgain, firstOfScreen && !(DisplayAgain && asked));
            asked = true;
            if (file.isEmpty()) {
                DisplayCenteredImages(Nblines);
                decodePending();
                return;
            }
            status = LoadAndDisplayImageOnLines(i, file, i == 0, Nblines, form.MaxTotalHeight, 100);
            if (status == ScreenFull) {
                DisplayCenteredImages(Nblines);
                decodePending();
                return; // not confirmed: the file stays for the next screen
            }
            selection.AcceptPicture();
            if (status == Placed) {
                LastImageDisplayed = file;
                firstOfScreen = false;
            }
        }
    }
    DisplayCenteredImages(Nblines);
    decodePending();
}

qint16 frmVistamo::LoadAndDisplayImageOnLines(
    int TargetImage, const QString &ImageFile, bool NewSerie, qint16 Nblines, double TotalHeight, double TotalWidth)
{
    PictureScreen &form = *DisplayForm;
    if (Nblines == 0 && !NewSerie) {
        return ScreenFull; // at zoom level 0 the screen holds one picture
    }
    if (NewSerie) {
        grid_.startScreen(Nblines, TotalHeight, TotalWidth, GridPlacement::spacingFor(form.size()));
    }
    const QString path = decodePool_.resolve(ImageFile);
    const DecodedPicture header = decodePool_.header(ImageFile, path);
    if (header.status == PictureLoad::Missing) {
        return NotPlaced; // a file gone or a drive not ready is skipped silently
    }
    if (header.status == PictureLoad::Unreadable) {
        qint16 status = NotPlaced;
        askAboutInvalidPicture(ImageFile, status);
        return status;
    }
    if (readingMode()) {
        BufferPicture(path); // picture browsing never fills the cache
    }
    const auto spot = grid_.place(inUnits(header.naturalSize, form));
    if (!spot) {
        return ScreenFull;
    }
    form.place[TargetImage] = spot;
    form.tag[TargetImage] = ImageFile;
    // Decoded while the next pictures are placed.
    pending_.push_back(
        { TargetImage, ImageFile, decodePool_.decode(ImageFile, path, decodeSize(spot->rect.size(), form)) });
    return Placed;
}

void frmVistamo::askAboutInvalidPicture(const QString &file, qint16 &status)
{
    // No picture of another screen under the question.
    curtain_.reset();
    PictureScreen &form = *DisplayForm;
    for (int i = 0; i < PictureCount; ++i) {
        if (form.tag[i].isEmpty()) {
            form.imgImage[i]->hide();
        }
    }
    const auto answer = dialogs().message(
        file + QStringLiteral(" is an invalid picture") + u'\n' + QStringLiteral("Do you want to delete it ?"),
        Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question);
    if (answer == Dialogs::Answer::Cancel) {
        status = ScreenFull;
        return;
    }
    if (answer == Dialogs::Answer::Yes) {
        QFile::remove(file);
    }
    reportEngineErrors([&] { removePictureRow(file); });
    status = NotPlaced;
}

void frmVistamo::decodePending()
{
    PictureScreen &form = *DisplayForm;
    bool dropped = false;
    for (PendingDecode &p : pending_) {
        PictureBox &control = *form.imgImage[p.index];
        const DecodedPicture decoded = p.picture.result();
        if (decoded.status == PictureLoad::Loaded) {
            control.setPicture(decoded.image, decoded.naturalSize);
            continue;
        }
        // Its header was read but not its picture.
        if (decoded.status == PictureLoad::Unreadable) {
            qint16 status = NotPlaced;
            askAboutInvalidPicture(p.file, status);
        }
        control.hide();
        form.tag[p.index].clear();
        form.place[p.index].reset();
        dropped = true;
    }
    pending_.clear();
    decodePool_.settle();
    decodePool_.forgetKept(); // what was read ahead served this screen or no longer applies
    if (dropped) {
        DisplayCenteredImages(Nblines);
    }
    scheduleLookAhead();
}

void frmVistamo::DisplayCenteredImages(qint16 /*Nblines: the screen's grid has its rows*/)
{
    PictureScreen &form = *DisplayForm;
    std::vector<std::optional<GridPlacement::Place>> places(form.place.begin(), form.place.end());
    grid_.centre(places);
    std::copy(places.begin(), places.end(), form.place.begin());
    form.applyPlaces();
    for (int i = 0; i < PictureCount; ++i) {
        form.imgImage[i]->setVisible(!form.tag[i].isEmpty() && form.place[i].has_value());
    }
}

void frmVistamo::RelayoutShownPictures()
{
    PictureScreen &form = *DisplayForm;
    pending_.clear();
    bool full = false;
    bool first = true;
    for (int i = 0; i < PictureCount; ++i) {
        const QString file = form.tag[i];
        if (file.isEmpty()) {
            continue; // a picture deleted from this screen leaves its control empty
        }
        const qint16 status
            = full ? qint16(ScreenFull) : LoadAndDisplayImageOnLines(i, file, first, Nblines, form.MaxTotalHeight, 100);
        first = false;
        if (status == ScreenFull) {
            // No room at this size: hidden, and shown again when the window grows back.
            form.place[i].reset();
            full = true;
        } else if (status != Placed) {
            // A picture that cannot be shown any more leaves the screen.
            form.tag[i].clear();
            form.place[i].reset();
        }
    }
    DisplayCenteredImages(Nblines);
    decodePending();
    if (form.imgFullSize->isVisible()) {
        showEnlarged(form, form.fullSizeTag, form.imgFullSize->naturalSize(), form.imgFullSize->picture());
    }
}

void frmVistamo::showEnlarged(PictureScreen &form, const QString &file, QSize natural, const QImage &shownPicture)
{
    for (PictureBox *box : form.imgImage) {
        box->hide();
    }
    const QSizeF size = FitPictureSize(inUnits(natural, form), form.MaxTotalHeight, 100);
    const WindowScale s(form.size());
    form.imgFullSize->setGeometry(
        s.sizedRect((100 - size.width()) / 2, (form.MaxTotalHeight - size.height()) / 2, size.width(), size.height()));
    form.fullSizeTag = file;
    // Decoded again at its new size, so that it is sharp; the grid's picture stands in if that fails.
    const DecodedPicture decoded = decodePool_.decode(file, GetBufferedFile(file), decodeSize(size, form)).result();
    decodePool_.settle();
    form.imgFullSize->setPicture(decoded.status == PictureLoad::Loaded ? decoded.image : shownPicture, natural);
    form.imgFullSize->show();
    form.imgFullSize->raise();
}

void frmVistamo::imgImage_MouseDown(int Index, Qt::MouseButton Button)
{
    PictureScreen &form = *DisplayForm;
    if (Index < 0 || Index >= PictureCount || form.tag[Index].isEmpty()) {
        return;
    }
    const QString file = form.tag[Index];
    if (Button == Qt::RightButton) {
        timImage->stop(); // paused while the picture is enlarged; autoviewOn stays
        const PictureBox &shown = *form.imgImage[Index];
        showEnlarged(form, file, shown.naturalSize(), shown.picture());
        LastImageDisplayed = file;
        if (readingMode() && reader.CurrentParagraph > 0) {
            reportEngineErrors([&] { showParagraphLegend(); });
        }
        return;
    }
    openForIndexing(form, file);
}

void frmVistamo::openForIndexing(PictureScreen &form, const QString &file)
{
    if (&form != this) {
        sharedWindowState = windowStateMaximized; // the indexing window opens maximized too
    }
    frmEditImage &indexing = editImageForm();
    indexing.CallingForm = &form;
    indexing.PictureFile = file;
    indexing.show();
    form.hide();
}

void frmVistamo::imgFullSize_MouseDown(Qt::MouseButton Button)
{
    PictureScreen &form = *DisplayForm;
    form.imgFullSize->hide();
    form.showTaggedPictures();
    if (Button == Qt::LeftButton && !form.fullSizeTag.isEmpty()) {
        openForIndexing(form, form.fullSizeTag);
    }
    restartTimerIfOn();
}

// Reading ahead -----------------------------------------------------------------------------------------


void frmVistamo::scheduleLookAhead()
{
    if (!lookAheadTimer_) {
        lookAheadTimer_ = new QTimer(this);
        lookAheadTimer_->setSingleShot(true);
        lookAheadTimer_->setInterval(0); // once the screen is painted
        connect(lookAheadTimer_, &QTimer::timeout, this, [this] { reportEngineErrors([this] { lookAhead(); }); });
    }
    lookAheadTimer_->start();
}

void frmVistamo::lookAhead()
{
    PictureScreen &form = *DisplayForm;
    if (!form.isVisible() || form.imgFullSize->isVisible() || !albumIsOpen()) {
        return;
    }
    // What the next command will show, worked out on copies: the real selection and random numbers are
    // left as they are, so that the next screen comes out the same with or without this.
    PictureSelection selection = pictureSelection();
    const bool random = pickAtRandom;
    const bool slideShow = autoviewOn && reader.CurrentParagraph != 0;
    if (slideShow || (selection.candidateCount() == 0 && reader.CurrentParagraph != 0)) {
        const StoryWalk::Target next = StoryWalk::nextParagraph(reader.CurrentChapter, reader.CurrentParagraph);
        const auto chapter
            = next.show == StoryWalk::Target::Show::Chapter ? StoryWalk::findChapter(next.chapter) : std::nullopt;
        const qint32 paragraph = chapter ? chapter->firstParagraph : next.paragraph;
        if (next.show == StoryWalk::Target::Show::Nothing || !StoryWalk::findParagraph(paragraph)) {
            return;
        }
        SilentProgress progress;
        selection.SelectParagraphPictures(*rsParagraph, progress, 30000);
        pickAtRandom = true;
        // The records stand where the paragraph shown left them.
        StoryWalk::findParagraph(reader.CurrentParagraph);
        StoryWalk::findChapter(reader.CurrentChapter);
    }
    const QByteArray state = randomState();
    decodePool_.beginLookAhead();
    GridPlacement grid;
    bool firstOfScreen = true;
    for (int i = 0; i < PictureCount && !(Nblines == 0 && i > 0);) {
        const QString file = selection.NextPictureFile(false, firstOfScreen);
        if (file.isEmpty()) {
            break;
        }
        if (i == 0) {
            grid.startScreen(Nblines, form.MaxTotalHeight, 100, GridPlacement::spacingFor(form.size()));
        }
        const QString path = decodePool_.resolve(file);
        const DecodedPicture header = decodePool_.header(file, path);
        if (header.status == PictureLoad::Unreadable) {
            break; // the user's answer decides what comes next
        }
        if (header.status == PictureLoad::Loaded) {
            const auto spot = grid.place(inUnits(header.naturalSize, form));
            if (!spot) {
                break;
            }
            decodePool_.decode(file, path, decodeSize(spot->rect.size(), form));
            firstOfScreen = false;
            ++i;
        }
        selection.AcceptPicture();
    }
    decodePool_.endLookAhead();
    decodePool_.settle();
    setRandomState(state);
    pickAtRandom = random;
}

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
#include <QScopeGuard>
#include <QTimer>

#include <span>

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
    if (lookAheadTimer_) {
        lookAheadTimer_->stop(); // not under a question of this screen
    }
    decodePool_.forgetLookUps(); // not what a look-ahead found a while ago
    nextParagraphs_.clear(); // come again with this screen's look-ahead
    LastImageDisplayed.clear(); // the legend never describes a picture of another screen
    if (!DisplayAgain) {
        answered_.clear();
    }
    PictureSelection &selection = pictureSelection();
    // The pictures this screen will try from a picture on, on copies of the selection and the grid.
    readAheadFrom_ = [&](const QString &file, const GridPlacement &grid, int control) {
        PictureSelection ahead = selection;
        readAhead(file, grid, PictureCount - control, Nblines, [&] {
            ahead.AcceptPicture();
            return ahead.NextPictureFile(DisplayAgain, false);
        });
    };
    const auto done = qScopeGuard([this] { readAheadFrom_ = nullptr; });
    bool firstOfScreen = true;
    bool asked = false;
    for (int i = 0; i < PictureCount; ++i) {
        qint16 status = NotPlaced;
        while (status == NotPlaced) {
            // A replayed screen whose first picture cannot be shown any more goes on with the next one.
            const QString file = selection.NextPictureFile(DisplayAgain, firstOfScreen && !(DisplayAgain && asked));
            asked = true;
            if (file.isEmpty()) {
                finishScreen(Nblines);
                return;
            }
            status = LoadAndDisplayImageOnLines(i, file, i == 0, Nblines, form.MaxTotalHeight, 100);
            if (status == ScreenFull) {
                finishScreen(Nblines);
                return; // not confirmed: the file stays for the next screen
            }
            selection.AcceptPicture();
            if (status == Placed) {
                LastImageDisplayed = file;
                firstOfScreen = false;
            }
        }
    }
    finishScreen(Nblines);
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
    if (answered_.contains(ImageFile)) {
        return NotPlaced; // the screen replayed: the user's answer stands
    }
    const QString path = decodePool_.resolve(ImageFile);
    const DecodedPicture header = decodePool_.header(ImageFile, path);
    if (header.status == PictureLoad::Missing) {
        return NotPlaced; // a file gone or a drive not ready is skipped silently
    }
    if (header.status == PictureLoad::Unreadable) {
        return askAboutInvalidPicture(ImageFile);
    }
    const auto keepCopy = [&] {
        if (readingMode()) {
            BufferPicture(path); // picture browsing never fills the cache
        }
    };
    const GridPlacement before = grid_;
    const auto spot = grid_.place(inUnits(header.naturalSize, form));
    if (!spot) {
        keepCopy();
        return ScreenFull;
    }
    // Decoded with the pictures that follow it; its outcome is settled before the next is placed, so that a
    // picture whose body does not decode leaves its room to the next one.
    const QSize target = decodeSize(spot->rect.size(), form);
    if (readAheadFrom_ && !decodePool_.decodeKept(path, target)) {
        readAheadFrom_(ImageFile, before, TargetImage);
    }
    const QFuture<DecodedPicture> future = decodePool_.decode(ImageFile, path, target);
    const DecodedPicture decoded = future.result(); // an early picture first, where one comes
    if (decoded.status != PictureLoad::Loaded) {
        grid_ = before;
        return decoded.status == PictureLoad::Unreadable ? askAboutInvalidPicture(ImageFile) : qint16(NotPlaced);
    }
    keepCopy();
    form.place[TargetImage] = spot;
    form.tag[TargetImage] = ImageFile;
    form.imgImage[TargetImage]->setAccessibleName(pictureDescription(ImageFile));
    form.imgImage[TargetImage]->setPicture(decoded.image, decoded.naturalSize);
    if (!decoded.exact) {
        form.imgImage[TargetImage]->showExactLater(future);
    }
    return Placed;
}

qint16 frmVistamo::askAboutInvalidPicture(const QString &file)
{
    // Under the question, the pictures of this screen placed so far, and none of another screen.
    curtain_.reset();
    DisplayCenteredImages(Nblines);
    const auto answer = dialogs().message(tr("%1 is an invalid picture\nDo you want to delete it ?").arg(file),
        Dialogs::Buttons::YesNoCancel, Dialogs::Icon::Question, Dialogs::Answer::No);
    if (answer == Dialogs::Answer::Cancel) {
        return ScreenFull;
    }
    if (answer == Dialogs::Answer::Yes) {
        trashPictureFile(file);
    }
    reportEngineErrors([&] { removePictureRow(file); });
    answered_.insert(file);
    return NotPlaced;
}

void frmVistamo::readAhead(QString file, GridPlacement grid, int controls, qint16 rows,
    const std::function<QString()> &next, bool nextScreen)
{
    PictureScreen &form = *DisplayForm;
    const QByteArray state = randomState();
    decodePool_.beginLookAhead(nextScreen);
    const DecodePool::Batch batch(decodePool_);
    if (!grid.started()) {
        grid.startScreen(rows, form.MaxTotalHeight, 100, GridPlacement::spacingFor(form.size()));
    }
    // Beyond a few screens' worth of candidates that cannot be shown, the placement reads the rest itself.
    for (int tried = 0; !file.isEmpty() && controls > 0 && tried < 4 * PictureCount; ++tried) {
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
            --controls;
        }
        file = next();
    }
    decodePool_.startBatch();
    decodePool_.endLookAhead();
    setRandomState(state);
}

void frmVistamo::finishScreen(qint16 rows)
{
    DisplayCenteredImages(rows);
    decodePool_.settle();
    decodePool_.forgetKept(); // what was read ahead served this screen or no longer applies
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
    decodePool_.forgetLookUps();
    // The pictures shown from a control on, in the order they are placed again.
    readAheadFrom_ = [&](const QString &file, const GridPlacement &grid, int control) {
        int next = control;
        readAhead(file, grid, PictureCount - control, Nblines, [&] {
            while (++next < PictureCount && form.tag[next].isEmpty()) {
            }
            return next < PictureCount ? form.tag[next] : QString();
        });
    };
    const auto done = qScopeGuard([this] { readAheadFrom_ = nullptr; });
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
    finishScreen(Nblines);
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
    form.imgFullSize->setAccessibleName(pictureDescription(file));
    // Decoded again at its new size, so that it is sharp; the grid's picture stands in if that fails.
    const DecodedPicture decoded
        = decodePool_.decode(file, GetBufferedFile(file), decodeSize(size, form)).results().constLast();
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
    decodePool_.forgetKept();
    const bool slideShow = autoviewOn && reader.CurrentParagraph != 0;
    if (!slideShow && pictureSelection().candidateCount() > 0) {
        readScreenAhead(pictureSelection());
    }
    if (reader.CurrentParagraph == 0) {
        return;
    }
    // The paragraphs Right and Page Down show (the slide show, only the next) are searched on another thread;
    // the screen of each is read ahead once that is done.
    nextParagraphs_.clear();
    const std::vector steps { &StoryWalk::nextParagraph, &StoryWalk::nextChapter };
    for (const auto step : std::span(steps).first(slideShow ? 1 : 2)) {
        const StoryWalk::Target next = step(reader.CurrentChapter, reader.CurrentParagraph);
        const auto chapter
            = next.show == StoryWalk::Target::Show::Chapter ? StoryWalk::findChapter(next.chapter) : std::nullopt;
        const qint32 paragraph = chapter ? chapter->firstParagraph : next.paragraph;
        if (next.show != StoryWalk::Target::Show::Nothing && paragraph > 0 && !nextParagraphs_.contains(paragraph)) {
            nextParagraphs_.append(paragraph);
        }
    }
    paragraphAhead_.prepare(nextParagraphs_);
    // The records stand where the paragraph shown left them.
    StoryWalk::findParagraph(reader.CurrentParagraph);
    StoryWalk::findChapter(reader.CurrentChapter);
}

void frmVistamo::readParagraphAhead(qint32 paragraph)
{
    PictureScreen &form = *DisplayForm;
    const PictureSelection::Found *found = paragraphAhead_.found(paragraph);
    // Not while a screen is placed (a question of it may be open), nor for a paragraph that no longer comes
    // next.
    if (!found || readAheadFrom_ || !nextParagraphs_.contains(paragraph) || !form.isVisible()
        || form.imgFullSize->isVisible()) {
        return;
    }
    PictureSelection selection = pictureSelection();
    SilentProgress progress;
    selection.TakeFound(*found, progress);
    const bool random = pickAtRandom;
    pickAtRandom = true; // as DisplayParagraph sets it
    readScreenAhead(std::move(selection));
    pickAtRandom = random;
}

void frmVistamo::readScreenAhead(PictureSelection selection)
{
    const QByteArray state = randomState();
    readAhead(selection.NextPictureFile(false, true), GridPlacement(), PictureCount, Nblines, [&] {
        selection.AcceptPicture();
        return selection.NextPictureFile(false, false);
    }, true);
    decodePool_.settle();
    setRandomState(state);
}

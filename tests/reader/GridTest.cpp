// The picture grid: rows on their bottom lines, centred, replayed by the zooms, enlarged, indexed, deleted,
// and the files that cannot be shown.
#include "ReaderFixture.h"

#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditImage.h"
#include "reader/BadFileRecovery.h"
#include "platform/WindowScale.h"

#include <QFile>
#include <QMouseEvent>
#include <QPushButton>

using namespace GeneralModule;

namespace {

class GridTest : public ReaderFixture {
protected:
    // Every shown picture inside the grid with room around it: margins from the window's edges and the
    // legend, gaps between neighbours and between rows; each row centred and standing on one bottom line,
    // the rows as a block centred down the grid.
    void expectRowsSpaced(int rows)
    {
        const WindowScale s(form->size());
        const int gridBottom = s.y(form->MaxTotalHeight);
        const int margin = 15; // pixels, a pixel less than the reader keeps for rounding
        const int gap = 9;
        QMap<int, QVector<QRect>> byRow;
        for (int i = 0; i < PictureScreen::PictureCount; ++i) {
            if (!form->tag[i].isEmpty() && form->imgImage[i]->isVisible()) {
                const QRect r = form->imgImage[i]->geometry();
                EXPECT_TRUE(QRect(margin, margin, form->width() - 2 * margin, gridBottom - 2 * margin).contains(r))
                    << "picture " << i << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
                    << " touches the edge or the legend";
                EXPECT_GT(r.width(), 0);
                byRow[form->place[i]->row].append(r);
            }
        }
        ASSERT_FALSE(byRow.isEmpty());
        EXPECT_LE(byRow.size(), qMax(rows, 1));
        int blockTop = gridBottom;
        int blockBottom = 0;
        int previousBottom = -1;
        for (auto it = byRow.cbegin(); it != byRow.cend(); ++it) {
            const QVector<QRect> &row = it.value();
            int top = gridBottom;
            for (int k = 0; k < row.size(); ++k) {
                EXPECT_NEAR(row[k].bottom(), row[0].bottom(), 1) << "row " << it.key();
                top = qMin(top, row[k].top());
                if (k > 0) {
                    EXPECT_GE(row[k].left() - row[k - 1].right() - 1, gap) << "row " << it.key();
                }
            }
            if (previousBottom >= 0) {
                EXPECT_GE(top - previousBottom - 1, gap) << "rows " << it.key() - 1 << " and " << it.key();
            }
            previousBottom = row[0].bottom();
            blockTop = qMin(blockTop, top);
            blockBottom = qMax(blockBottom, row[0].bottom());
            EXPECT_NEAR(row.first().left(), form->width() - 1 - row.last().right(), 2) << "row " << it.key();
        }
        EXPECT_NEAR(blockTop, gridBottom - 1 - blockBottom, 2) << "the rows are not centred down the grid";
    }
};

TEST_F(GridTest, EveryZoomLevelAndWindowSizeKeepsMarginsAndGaps)
{
    open(chapters[0]);
    for (const QSize size : { QSize(1000, 700), QSize(1600, 960), QSize(700, 900) }) {
        form->resize(size);
        QCoreApplication::processEvents();
        for (const int level : { 1, 0, 2, 3, 4 }) {
            form->Nblines = qint16(level);
            form->DisplayImagesFromList(form->Nblines, true);
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " level " << level);
            expectRowsSpaced(level);
            for (const PictureBox *box : form->imgImage) {
                if (box->isVisible()) {
                    // Decoded for its control, pixel for pixel, or whole where the screen has more pixels.
                    const QSize device = (QSizeF(box->size()) * box->devicePixelRatioF()).toSize();
                    EXPECT_TRUE(box->picture().size() == device || box->picture().size() == box->naturalSize());
                }
            }
            if (level == 0) {
                ASSERT_EQ(shownFiles().size(), 1);
                const QRect r = form->imgImage[0]->geometry();
                const QSize natural = form->imgImage[0]->naturalSize();
                EXPECT_LE(r.width(), natural.width()); // never enlarged beyond its natural size
                EXPECT_NEAR(r.center().x(), form->width() / 2, 1);
            }
        }
    }
}

TEST(GridPlacementTest, RowsFillFirstFitAndCentreWithTwoGapMarginsAndKeepTheirSpacing)
{
    // Zoom level 2 in a grid 80 high: rows of 40; pictures 30 wide at that height.
    GridPlacement grid;
    grid.startScreen(2, 80, 100);
    std::vector<std::optional<GridPlacement::Place>> row;
    for (int k = 0; k < 4; ++k) {
        row.push_back(grid.place(QSizeF(30, 40)));
    }
    grid.centre(row);
    const double gap = (100 - 90) / 6.0;
    EXPECT_NEAR(row[0]->rect.left(), 2 * gap, 1e-9);
    EXPECT_NEAR(row[1]->rect.left(), 2 * gap + 30 + gap, 1e-9);
    EXPECT_NEAR(row[0]->rect.bottom(), 40, 1e-9);
    EXPECT_EQ(row[3]->row, 1); // the fourth goes to the next row, alone and centred
    EXPECT_NEAR(row[3]->rect.left(), 2 * (100 - 30) / 4.0, 1e-9);
    EXPECT_NEAR(row[3]->rect.bottom(), 80, 1e-9);

    // Wider than the window at the row height: shrunk to 100 and standing on the bottom line.
    grid.startScreen(1, 50, 100);
    const auto wide = grid.place(QSizeF(400, 100));
    EXPECT_NEAR(wide->rect.width(), 100, 1e-9);
    EXPECT_NEAR(wide->rect.bottom(), 50, 1e-9);
    EXPECT_FALSE(grid.place(QSizeF(10, 50))); // no room left: the screen ends

    // With spacing: the margins and gaps are kept, and a row too full for the usual margins is centred
    // with the smallest gaps; a lone row of three stands in the middle of the grid.
    grid.startScreen(3, 90, 100, { 2, 3, 1, 1.5 });
    EXPECT_NEAR(grid.rowHeight(), (90 - 2 * 3 - 2 * 1.5) / 3, 1e-9);
    std::vector<std::optional<GridPlacement::Place>> spaced { grid.place(QSizeF(50, 27)), grid.place(QSizeF(45, 27)) };
    EXPECT_EQ(spaced[1]->row, 0); // 50 + 1 + 45 fits in 100 - 2 x 2
    EXPECT_EQ(grid.place(QSizeF(96.5, 27.66))->row, 1); // no room beside the others
    grid.startScreen(3, 90, 100, { 2, 3, 1, 1.5 });
    spaced = { grid.place(QSizeF(50, 27)), grid.place(QSizeF(45, 27)) };
    grid.centre(spaced);
    EXPECT_NEAR(spaced[0]->rect.left(), (100 - 95 - 1) / 2.0, 1e-9);
    EXPECT_NEAR(spaced[1]->rect.left(), spaced[0]->rect.right() + 1, 1e-9);
    EXPECT_NEAR(spaced[0]->rect.top(), (90 - spaced[0]->rect.height()) / 2, 1e-9);

    // A picture too wide for a partly filled row goes to a later one; a narrower one may still fill the gap.
    grid.startScreen(2, 80, 100);
    EXPECT_EQ(grid.place(QSizeF(60, 40))->row, 0);
    EXPECT_EQ(grid.place(QSizeF(50, 40))->row, 1);
    EXPECT_EQ(grid.place(QSizeF(30, 40))->row, 0);
}

TEST_F(GridTest, ZoomOutKeepsTheShownPicturesInOrderAndAddsNewOnes)
{
    open(chapters[0]);
    ASSERT_EQ(form->Nblines, 1);
    const QStringList one = shownFiles();
    QTest::mouseClick(form->cmdZoomOut, Qt::LeftButton);
    EXPECT_EQ(form->Nblines, 2);
    const QStringList two = shownFiles();
    ASSERT_GT(two.size(), one.size());
    EXPECT_EQ(two.mid(0, one.size()), one);
    key(Qt::Key_Plus, Qt::KeypadModifier); // Zoom In: the first pictures of the same screen, larger
    EXPECT_EQ(form->Nblines, 1);
    EXPECT_EQ(shownFiles(), one);

    for (int n = 0; n < 3; ++n) {
        key(Qt::Key_Minus, Qt::KeypadModifier);
    }
    EXPECT_EQ(form->Nblines, 4);
    EXPECT_FALSE(form->cmdZoomOut->isEnabled());
    key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(form->Nblines, 4);
    for (int n = 0; n < 5; ++n) {
        QTest::mouseClick(form->cmdZoomIn, Qt::LeftButton);
    }
    EXPECT_EQ(form->Nblines, 0);
    EXPECT_FALSE(form->cmdZoomIn->isEnabled());
    EXPECT_EQ(shownFiles(), one.mid(0, 1));
}

TEST_F(GridTest, PlusMakesThePicturesLargerOnEveryKeyboard)
{
    open(chapters[0]);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int step; // on the zoom level: fewer rows are larger pictures
    };
    const Case cases[] = {
        { Qt::Key_Plus, Qt::KeypadModifier, -1 },
        { Qt::Key_Minus, Qt::KeypadModifier, +1 },
        { Qt::Key_Plus, Qt::ShiftModifier, -1 }, // "+" on the main row
        { Qt::Key_Equal, Qt::NoModifier, -1 },
        { Qt::Key_Minus, Qt::NoModifier, +1 },
        { Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, -1 },
        { Qt::Key_Equal, Qt::ControlModifier, -1 },
        { Qt::Key_Minus, Qt::ControlModifier, +1 },
    };
    for (const Case &c : cases) {
        form->Nblines = 2;
        key(c.key, c.modifiers);
        EXPECT_EQ(form->Nblines, 2 + c.step) << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
}

TEST_F(GridTest, RightClickEnlargesAPictureAndAnotherClickComesBack)
{
    open(chapters[0]);
    const QStringList shown = shownFiles();
    const int last = int(shown.size()) - 1;
    ASSERT_GE(last, 1);
    QTest::mouseClick(form->imgImage[0], Qt::RightButton);
    ASSERT_TRUE(form->imgFullSize->isVisible());
    for (int i = 0; i < PictureScreen::PictureCount; ++i) {
        EXPECT_FALSE(form->imgImage[i]->isVisible());
    }
    const WindowScale s(form->size());
    const QRect r = form->imgFullSize->geometry();
    EXPECT_NEAR(r.center().x(), form->width() / 2, 1);
    EXPECT_NEAR(r.center().y(), s.y(form->MaxTotalHeight / 2), 1);
    EXPECT_LE(r.bottom(), s.y(form->MaxTotalHeight));
    EXPECT_EQ(form->imgFullSize->picture().size(), r.size()); // decoded at its enlarged size
    // The legend describes the enlarged picture.
    EXPECT_EQ(form->lblLegend->text(), QStringLiteral("First: Legend %1").arg(pictures.indexOf(shown[0])));

    QTest::mouseClick(form->imgFullSize, Qt::RightButton);
    EXPECT_FALSE(form->imgFullSize->isVisible());
    EXPECT_EQ(shownFiles(), shown);
}

TEST_F(GridTest, IndexingAPictureComesBackToTheSamePictures)
{
    open(chapters[0]);
    const QStringList shown = shownFiles();
    const QVector<QRect> places = [&] {
        QVector<QRect> r;
        for (int i = 0; i < shown.size(); ++i) {
            r.append(form->imgImage[i]->geometry());
        }
        return r;
    }();
    frmEditImage &indexing = editImageForm();
    QTest::mouseClick(form->imgImage[1], Qt::LeftButton);
    EXPECT_TRUE(indexing.isVisible());
    EXPECT_EQ(indexing.PictureFile, shown[1]);
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return indexing.lblFileName->text().startsWith(shown[1]); }));
    QTest::mouseClick(indexing.cmdExit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && form->imgImage[0]->isVisible(); }));
    EXPECT_EQ(shownFiles(), shown);
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(form->imgImage[i]->geometry(), places[i]);
    }

    // From the enlarged picture, the left button indexes it too.
    QTest::mouseClick(form->imgImage[0], Qt::RightButton);
    QTest::mouseClick(form->imgFullSize, Qt::LeftButton);
    EXPECT_EQ(indexing.PictureFile, shown[0]);
    QTest::mouseClick(indexing.cmdExit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && form->imgImage[0]->isVisible(); }));
    EXPECT_EQ(shownFiles(), shown);
}

TEST_F(GridTest, DeleteRemovesThePictureUnderThePointerOnly)
{
    open(chapters[0]);
    const QStringList shown = shownFiles();
    ASSERT_GE(shown.size(), 3);
    const QRect kept = form->imgImage[2]->geometry();
    ScriptedDialogs dialogs;
    key(Qt::Key_Delete); // over no picture: nothing asked
    EXPECT_TRUE(dialogs.asked().isEmpty());

    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), form->imgImage[1]->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->imgImage[1], &move);
    ASSERT_EQ(form->hoveredPicture(), 1);
    dialogs.expectMessage("Do you also want to delete the file " + shown[1] + " ?", Dialogs::Answer::Yes);
    key(Qt::Key_Delete);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(shown[1]));
    // In the trash, where the user can take it back.
    EXPECT_TRUE(QFile::exists(trashed(shown[1])));
    EXPECT_FALSE(findPicture(shown[1]));
    EXPECT_FALSE(form->imgImage[1]->isVisible());
    EXPECT_TRUE(form->tag[1].isEmpty());
    EXPECT_FALSE(pictureSelection().shownList().contains(shown[1]));
    EXPECT_EQ(form->imgImage[2]->geometry(), kept);
}

// The pictures from the keyboard: Tab reaches them in screen order, and the keys of a click act on the focused one.
TEST_F(GridTest, FocusedPicturesAnswerTheKeysOfAClick)
{
    open(chapters[0]);
    const QStringList shown = shownFiles();
    ASSERT_GE(shown.size(), 3);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto press = [](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    };
    form->setFocus();
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(form->imgImage[0]));
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(form->imgImage[1]));
    form->imgImage[shown.size() - 1]->setFocus();
    press(Qt::Key_Tab); // after the last picture, the buttons
    EXPECT_TRUE(qobject_cast<QPushButton *>(QApplication::focusWidget()));
    form->imgImage[1]->setFocus();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(form->imgImage[0]));

    press(Qt::Key_F10, Qt::ShiftModifier); // as a right click: enlarged
    ASSERT_TRUE(form->imgFullSize->isVisible());
    EXPECT_EQ(form->fullSizeTag, shown[0]);
    QTest::mouseClick(form->imgFullSize, Qt::RightButton);
    ASSERT_FALSE(form->imgFullSize->isVisible());

    frmEditImage &indexing = editImageForm();
    form->imgImage[1]->setFocus();
    press(Qt::Key_Return); // as a left click: indexed
    EXPECT_TRUE(indexing.isVisible());
    EXPECT_EQ(indexing.PictureFile, shown[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return indexing.lblFileName->text().startsWith(shown[1]); }));
    QTest::mouseClick(indexing.cmdExit, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible() && form->imgImage[0]->isVisible(); }));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // Delete asks about the focused picture, not the one under the pointer.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), form->imgImage[1]->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->imgImage[1], &move);
    ASSERT_EQ(form->hoveredPicture(), 1);
    form->imgImage[2]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(form->imgImage[2]));
    ScriptedDialogs dialogs;
    dialogs.expectMessage("Do you also want to delete the file " + shown[2] + " ?", Dialogs::Answer::No);
    press(Qt::Key_Delete);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(shown[2])); // out of the album, the file kept
    EXPECT_TRUE(form->tag[2].isEmpty());
    EXPECT_EQ(form->tag[1], shown[1]);

    // The reader's own keys still reach it from a focused picture or button.
    form->imgImage[0]->setFocus();
    const qint16 rows = form->Nblines;
    press(Qt::Key_Minus);
    EXPECT_EQ(form->Nblines, rows + 1);
    form->cmdNextImages->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(form->cmdNextImages));
    const qint32 paragraph = reader.CurrentParagraph;
    press(Qt::Key_Right);
    EXPECT_NE(reader.CurrentParagraph, paragraph);
}

// Browsing in index order, so that the damaged file comes first.
class DamagedFileTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        rsImage->MoveFirst();
        while (!rsImage->Eof()) {
            rsImage->Delete();
            rsImage->MoveNext();
        }
        missing = path(QStringLiteral("pictures/gone.jpg"));
        fixtures::addPicture(missing);
        damaged = path(QStringLiteral("pictures/damaged.jpg"));
        QFile f(damaged);
        f.open(QIODevice::WriteOnly);
        f.write("this is no picture at all");
        f.close();
        fixtures::addPicture(damaged);
        fixtures::addPicture(pictures[1]);
        fixtures::addPicture(pictures[2]);
    }

    void browse()
    {
        pickAtRandom = false;
        open(0, QStringLiteral("*"));
    }

    QString missing;
    QString damaged;
};

TEST_F(DamagedFileTest, TheThreeAnswersToTheInvalidPictureQuestion)
{
    const QString question = damaged + " is an invalid picture\nDo you want to delete it ?";
    struct Case {
        Dialogs::Answer answer;
        bool fileKept;
        bool rowKept;
        QStringList shown;
    };
    const Case cases[] = {
        { Dialogs::Answer::Cancel, true, true, {} },
        { Dialogs::Answer::No, true, false, { pictures[1], pictures[2] } },
        { Dialogs::Answer::Yes, false, false, { pictures[1], pictures[2] } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        if (!findPicture(damaged)) {
            fixtures::addPicture(damaged);
        }
        ScriptedDialogs dialogs;
        dialogs.expectMessage(question, c.answer); // the missing file before it goes silently
        browse();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(dialogs.lastButtons(), Dialogs::Buttons::YesNoCancel);
        EXPECT_EQ(QFile::exists(damaged), c.fileKept);
        EXPECT_EQ(bool(findPicture(damaged)), c.rowKept);
        EXPECT_EQ(shownFiles(), c.shown);
        form->hide();
    }
}

TEST_F(DamagedFileTest, ActivationAsksAboutThePictureThatStoppedTheProgram)
{
    const QString corrupted = QStringLiteral(" is a corrupted file. Delete this picture ?");
    const QString invalid = QStringLiteral(" is an invalid picture\nDo you want to delete it ?");
    const auto badFileClears = [] {
        // The screen's own decodes (and the look-ahead) are suspects until the pool is idle.
        EXPECT_TRUE(QTest::qWaitFor([] { return GetParam(QStringLiteral("BadFile")).isEmpty(); }))
            << GetParam(QStringLiteral("BadFile")).toStdString();
    };
    rsImage->FindFirst(QStringLiteral("[File]='%1'").arg(pictures[1]));
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("Car4")) = QStringLiteral("Paris");
    rsImage->Fields(QStringLiteral("Legend")) = QStringLiteral("At the station");
    rsImage->Update();

    // Decoded alone when the program stopped, but it decodes now: it was only under way, and stays with its
    // legend and values.
    SetParam(QStringLiteral("BadFile"), pictures[1]);
    ScriptedDialogs dialogs;
    dialogs.expectMessage(damaged + invalid, Dialogs::Answer::Cancel);
    browse();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
    const auto kept = findPicture(pictures[1]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->legend, QStringLiteral("At the station"));
    EXPECT_EQ(kept->values[4], QStringLiteral("Paris"));
    badFileClears();
    form->hide();

    // It stopped the program again while the recovery decoded it alone: the culprit, asked about without a
    // third decode; Enter keeps its file.
    BadFileRecovery::recordDecodedAgain(pictures[1]);
    dialogs.expectMessage(pictures[1] + corrupted, Dialogs::Answer::No, [&] {
        EXPECT_EQ(dialogs.lastDefaultButton(), Dialogs::Answer::No);
        EXPECT_EQ(dialogs.lastButtons(), Dialogs::Buttons::YesNo);
    });
    dialogs.expectMessage(damaged + invalid, Dialogs::Answer::Cancel);
    browse();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(QFile::exists(pictures[1]));
    EXPECT_FALSE(findPicture(pictures[1]));
    badFileClears();
    form->hide();

    // Suspects of a parallel batch, or one alone: each decoded alone, only one that fails again is asked
    // about; Yes puts its file in the trash.
    for (const QStringList &suspects : { QStringList { pictures[2], damaged }, QStringList { damaged } }) {
        if (!findPicture(damaged)) {
            fixtures::addPicture(damaged);
        }
        SetParam(QStringLiteral("BadFile"), suspects.join('\n'));
        dialogs.expectMessage(damaged + corrupted, Dialogs::Answer::Yes);
        browse();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
        EXPECT_FALSE(QFile::exists(damaged));
        EXPECT_TRUE(QFile::exists(trashed(damaged)));
        EXPECT_FALSE(findPicture(damaged));
        EXPECT_TRUE(findPicture(pictures[2])); // innocent: stays in the album
        EXPECT_EQ(shownFiles(), QStringList { pictures[2] });
        badFileClears();
        form->hide();
        QFile::rename(trashed(damaged), damaged);
        QFile::remove(trashFolder() + "/info/damaged.jpg.trashinfo");
    }

    // A CD-ROM picture whose disc is out was read from its cached copy: that copy is decoded again.
    const QString copy = path(QStringLiteral("TEMP0001.jpg"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture either");
    }
    rsImage->FindFirst(QStringLiteral("[File]='%1'").arg(missing));
    ASSERT_FALSE(rsImage->NoMatch());
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("SourceFile")) = copy;
    rsImage->Update();
    SetParam(QStringLiteral("BadFile"), pictures[2] + "\n" + missing);
    dialogs.expectMessage(missing + " is a corrupted file. Delete this picture ?", Dialogs::Answer::No);
    browse();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(findPicture(missing));
    EXPECT_TRUE(findPicture(pictures[2]));
}

} // namespace

/*
 * Drives the photo data windows as a user would, with clicks and typed keys, and then looks at the
 * album for the outcome. The mapping window decides which value box each kind of photo data goes
 * to, the fill window applies that to pictures already in the album, and the indexing window
 * offers the same for the one picture it shows. The last test opens the first two from the main
 * window's menus. The fixture opens a new album and labels five boxes first, since the default
 * mapping is worked out from those labels.
 */
#include "TaggedPhotos.h"
#include "TestSupport.h"

#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditImage.h"
#include "photodata/PhotoMapping.h"
#include "photodata/frmFillPhotoData.h"
#include "photodata/frmPhotoData.h"
#include "shell/frmOpenChapter.h"
#include "store/AlbumAccess.h"
#include "store/GeneralModule.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace GeneralModule;

namespace {

// The position lies in Lisbon, Portugal, and that is where the expected town and country come
// from. The model already begins with the make.
photos::PhotoTags lisbon()
{
    photos::PhotoTags t;
    t.taken = QStringLiteral("2024:05:12 14:03:27");
    t.where = GeoPosition { 38.7223, -9.1393 };
    t.make = QStringLiteral("Canon");
    t.model = QStringLiteral("Canon EOS R6");
    t.keywords = { QStringLiteral("Tram") };
    return t;
}

// Boxes 0, 1, 3, 9 and 10 get labels that the default mapping recognises. The others keep theirs,
// so people, for example, start out unmapped.
class PhotoDataWindows : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        const std::pair<int, const char *> labels[]
            = { { 0, "Season" }, { 1, "Year" }, { 3, "What" }, { 9, "Country" }, { 10, "Where" } };
        for (const auto &[n, label] : labels) {
            SetCarLabel(n, QString::fromUtf8(label));
        }
    }
    QString tagged(const QString &name)
    {
        const QString folder = path(QStringLiteral("trip"));
        QDir().mkpath(folder);
        const QString file = folder + u'/' + name;
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // so cannot stand in a function that returns one.
        EXPECT_TRUE(photos::writeTaggedPhotos({ { file, lisbon() } }));
        return file;
    }
};

TEST_F(PhotoDataWindows, MappingWindowShowsTheDefaultAndKeepsTheChoice)
{
    {
        frmPhotoData form;
        // Each combo box carries the number of its target box as item data: the year goes to the
        // box labelled Year, 1, and the town to the one labelled Where, 10.
        EXPECT_EQ(form.cboTarget[int(PhotoSource::Year)]->currentData().toInt(), 1);
        EXPECT_EQ(form.cboTarget[int(PhotoSource::Town)]->currentData().toInt(), 10);
        EXPECT_EQ(form.cboTarget[int(PhotoSource::People)]->currentData().toInt(), notMapped);
        EXPECT_EQ(form.lblSource[int(PhotoSource::Town)]->buddy(), form.cboTarget[int(PhotoSource::Town)]);
        EXPECT_FALSE(form.cboTarget[0]->accessibleName().isEmpty());
        QComboBox *keywords = form.cboTarget[int(PhotoSource::Keywords)];
        // The entry is looked up by its data, so the test does not depend on the order of the
        // list.
        keywords->setCurrentIndex(keywords->findData(notMapped));
        QTest::mouseClick(form.cmdOK, Qt::LeftButton);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(PhotoMapping::ofAlbum()[PhotoSource::Keywords], notMapped);
    // A second window, built after the first is gone, can know the choice only from what was
    // stored.
    frmPhotoData again;
    EXPECT_EQ(again.cboTarget[int(PhotoSource::Keywords)]->currentData().toInt(), notMapped);
    // This button works the mapping out from the labels again, which brings keywords back to box
    // 3, What. It changes the window alone; the album keeps its mapping until OK.
    QTest::mouseClick(again.cmdFromLabels, Qt::LeftButton);
    EXPECT_EQ(again.cboTarget[int(PhotoSource::Keywords)]->currentData().toInt(), 3);
    QTest::mouseClick(again.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(PhotoMapping::ofAlbum()[PhotoSource::Keywords], notMapped); // cancelled
}

TEST_F(PhotoDataWindows, FillWindowFillsTheChosenFolderOnly)
{
    const QString inTrip = tagged(QStringLiteral("a.jpg"));
    const QString other = path(QStringLiteral("other/b.jpg"));
    // The folder has to exist before the photograph is written into it.
    QDir().mkpath(path(QStringLiteral("other")));
    ASSERT_TRUE(photos::writeTaggedPhotos({ { other, lisbon() } }));
    fixtures::addPicture(inTrip);
    fixtures::addPicture(other);
    frmFillPhotoData form;
    form.show();
    // The two pictures lie in two folders, and the list offers one entry for each.
    ASSERT_EQ(form.cboFolder->count(), 2);
    form.optFolder->setChecked(true);
    // The entries end in a slash, so the text searched for must have it too.
    form.cboFolder->setCurrentIndex(form.cboFolder->findText(path(QStringLiteral("other/"))));
    QTest::mouseClick(form.cmdFill, Qt::LeftButton);
    EXPECT_EQ(form.prgFill->value(), form.prgFill->maximum());
    EXPECT_EQ(findPicture(other)->values[10], QStringLiteral("Lisbon"));
    // A dash marks a box without a value: this picture lies outside the chosen folder and was left
    // alone.
    EXPECT_EQ(findPicture(inTrip)->values[10], QStringLiteral("-"));
    EXPECT_TRUE(form.lblFeedback->text().contains(QStringLiteral("1 picture")));
    // The second run covers the whole album and reaches the picture that the first one passed
    // over.
    form.optAlbum->setChecked(true);
    QTest::mouseClick(form.cmdFill, Qt::LeftButton);
    EXPECT_EQ(findPicture(inTrip)->values[10], QStringLiteral("Lisbon"));
}

TEST_F(PhotoDataWindows, IndexingWindowShowsTheDataAndFillsOnlyEmptyBoxes)
{
    const QString file = tagged(QStringLiteral("a.jpg"));
    fixtures::addPicture(file);
    // In small letters on purpose: the season of a day in May must take over the spelling found in
    // the value table.
    ASSERT_TRUE(addTableValue(0, QStringLiteral("spring")));
    QWidget caller;
    caller.show();
    frmEditImage form;
    form.resize(900, 600);
    form.CallingForm = &caller;
    form.PictureFile = file;
    form.show();
    // Runs the event loop until the file name is shown. The checks below read labels and positions
    // that are not settled before then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.lblFileName->text().startsWith(file); }));
    EXPECT_TRUE(form.lblPhotoData->text().contains(QStringLiteral("Lisbon, Portugal")));
    EXPECT_TRUE(form.lblPhotoData->text().contains(QStringLiteral("Canon EOS R6")));
    // The labels must stand one below the other without overlapping: file name, photo data,
    // legend.
    EXPECT_LE(form.lblFileName->geometry().bottom(), form.lblPhotoData->geometry().top());
    EXPECT_LE(form.lblPhotoData->geometry().bottom(), form.lblLegend->geometry().top());

    QLineEdit *where = form.cboCategory[10]->lineEdit();
    where->clear();
    // Typed before the fill button is pressed, so box 10 is no longer empty and must keep Belem
    // although the photograph says Lisbon.
    QTest::keyClicks(where, QStringLiteral("Belem"));
    QTest::mouseClick(form.cmdFillFromPhotoData, Qt::LeftButton);
    EXPECT_EQ(form.cboCategory[10]->currentText(), QStringLiteral("Belem"));
    EXPECT_EQ(form.cboCategory[9]->currentText(), QStringLiteral("Portugal"));
    EXPECT_EQ(form.cboCategory[1]->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(form.cboCategory[0]->currentText(), QStringLiteral("spring"));
    // Box 2 has no label that the mapping knows, so nothing is filled in.
    EXPECT_EQ(form.cboCategory[2]->currentText(), QStringLiteral("-"));
    QTest::mouseClick(form.cmdExit, Qt::LeftButton);
    // Leaving the window saves the boxes, so the record is read from the album again.
    const auto saved = findPicture(file);
    EXPECT_EQ(saved->values[10], QStringLiteral("Belem"));
    EXPECT_EQ(saved->values[9], QStringLiteral("Portugal"));
    // A value filled in from a photograph joins the box's value table, as a typed one would.
    EXPECT_TRUE(readValueTable(9).contains(QStringLiteral("Portugal")));
}

TEST_F(PhotoDataWindows, MainWindowMenusOpenTheWindows)
{
    frmOpenChapter main;
    // The fixture opened the album, not this window, so the window is told by hand.
    main.albumOpen = true;
    auto *mapping = main.findChild<QAction *>(QStringLiteral("mnuPhotoData"));
    auto *fill = main.findChild<QAction *>(QStringLiteral("mnuFillFromPhotoData"));
    ASSERT_NE(mapping, nullptr);
    ASSERT_NE(fill, nullptr);
    for (QAction *action : { mapping, fill }) {
        bool opened = false;
        // Queued before the action is triggered, because the trigger returns only once the modal
        // window is closed. The timer fires inside that window's own event loop, notes that it is
        // there and rejects it. With no modal window, opened stays false and the check after the
        // trigger fails.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            opened = modal != nullptr;
            if (modal) {
                static_cast<QDialog *>(modal)->reject();
            }
        });
        action->trigger();
        EXPECT_TRUE(opened) << action->objectName().toStdString();
    }
}

} // namespace

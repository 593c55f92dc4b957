// The indexing window walking the shared picture selection.
#include "catalogue/PictureBox.h"
#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditImage.h"
#include "platform/ScriptedDialogs.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"

#include "QtPrinting.h"
#include "SelectionHelpers.h"
#include "EditImageFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTest>

#include <memory>

using namespace GeneralModule;

namespace {

// Follows the indexing window as it moves through the picture selection shared with the reader. A
// test creates its pictures, searches and accepts the first one, and only then opens the window on
// it, because the next button depends on what the selection still holds. The next and delete
// buttons then have to save or remove the current picture, pass over what cannot be shown, and
// close the window at the end.
class NextPictureTest : public EditImageFixture {
protected:
    void SetUp() override
    {
        EditImageFixture::SetUp();
        // The tests name the exact picture that comes next, so the selection has to be walked in
        // order.
        pickAtRandom = false;
    }

    void TearDown() override
    {
        // The flag outlives the fixture, so it is set back for the tests that run afterwards.
        pickAtRandom = true;
        EditImageFixture::TearDown();
    }

    QString picture(const QString &name)
    {
        // Creates both the file and its record. Tests that need a picture that cannot be shown add
        // the record alone.
        const QString file = fixtures::writePicture(path(name), 200, 150);
        fixtures::addPicture(file);
        return file;
    }

    // As the reader's grid does: hands out the first picture of the selection, which the user then clicks.
    static QString selectAndTakeFirst()
    {
        selectPictures(QStringLiteral("*"));
        const QString first = pictureSelection().NextPictureFile(false, true);
        if (!first.isEmpty()) {
            // The first picture must be accepted, or the selection would not count it as taken. An
            // empty name means nothing was found, so there is nothing to accept.
            pictureSelection().AcceptPicture();
        }
        return first;
    }
};

TEST_F(NextPictureTest, WalksTheSelectionPassingOverPicturesThatCannotBeShown)
{
    const QString a = picture(QStringLiteral("a.jpg"));
    fixtures::addPicture(path(QStringLiteral("b-missing.jpg")));
    const QString c = picture(QStringLiteral("c.jpg"));
    const QString d = picture(QStringLiteral("d.jpg"));
    ASSERT_EQ(selectAndTakeFirst(), a);
    ScriptedDialogs removeD;
    // No removes the record and leaves the file, so d later fails for want of a record, unlike b,
    // which has a record but no file.
    removeD.expectMessage({}, Dialogs::Answer::No);
    DeletePicture(d);  // its record goes after the search

    open(a);
    EXPECT_TRUE(form->cmdNextImage->isVisible());
    // The field starts with "-", and typing would be added to that text if it were not cleared.
    form->cboCategory[0]->lineEdit()->clear();
    QTest::keyClicks(form->cboCategory[0]->lineEdit(), QStringLiteral("1999"));
    QTest::mouseClick(form->cmdNextImage, Qt::LeftButton);
    EXPECT_EQ(findPicture(a)->values[0], QStringLiteral("1999"));  // saved on the way
    // b is passed over without a message because its file does not exist.
    EXPECT_EQ(form->PictureFile, c);
    EXPECT_TRUE(form->imgImage->isVisible());
    // The "1999" typed for a must not be carried over: the fields are filled again from c's own
    // record.
    EXPECT_EQ(form->cboCategory[0]->currentText(), QStringLiteral("-"));
    EXPECT_TRUE(form->cmdNextImage->isVisible());  // d is still a candidate

    // The button could still be shown because the selection was made before d's record went. Only
    // the attempt to load d finds the end, and the calling window comes back.
    QTest::mouseClick(form->cmdNextImage, Qt::LeftButton);  // d has no record any more: the end
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(caller.isVisible());
    EXPECT_EQ(form->PictureFile, QString());
}

TEST_F(NextPictureTest, IsHiddenWhenTheSelectionHasNoMoreCandidates)
{
    const QString only = picture(QStringLiteral("only.jpg"));
    ASSERT_EQ(selectAndTakeFirst(), only);
    open(only);
    EXPECT_FALSE(form->cmdNextImage->isVisible());
    EXPECT_FALSE(form->cmdNextImage->geometry().isEmpty());  // it keeps its place
}

TEST_F(NextPictureTest, DeleteGoesOnWithTheNextPicture)
{
    const QString a = picture(QStringLiteral("a.jpg"));
    const QString b = picture(QStringLiteral("b.jpg"));
    ASSERT_EQ(selectAndTakeFirst(), a);
    open(a);
    ScriptedDialogs dialogs;
    // Yes removes both the file and the record, after which the window goes on to b instead of
    // closing.
    dialogs.expectMessage(QStringLiteral("Do you also want to delete the file ") + a + QStringLiteral(" ?"),
                          Dialogs::Answer::Yes);
    QTest::mouseClick(form->cmdDelete, Qt::LeftButton);
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(findPicture(a).has_value());
    EXPECT_EQ(form->PictureFile, b);
    EXPECT_TRUE(form->isVisible());
    // b was the last candidate, so there is nothing left to go on to.
    EXPECT_FALSE(form->cmdNextImage->isVisible());
}

} // namespace

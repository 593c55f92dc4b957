// The indexing window's layout on the real widgets, after the things that change it without a resize: a
// showing for another album and a change of labels.
#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditImage.h"
#include "catalogue/frmEditLabels.h"
#include "catalogue/frmEditTables.h"
#include "store/AlbumAccess.h"

#include "EditImageFixture.h"
#include "ModalDriver.h"
#include "SelectionHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace GeneralModule;

namespace {

// Checks that the indexing window's controls stay clear of one another and that its labels fit
// their text when the album, the labels or the path change. Each test opens a picture through the
// shared fixture, and expectTidy then measures the geometry of the live widgets. albumWithLabels
// replaces the open album, so a picture from an earlier album cannot be used after it. The last
// two tests cover a path too long for its line and an activation with no album open.
class EditImageLayoutTest : public EditImageFixture {
protected:
    void SetUp() override
    {
        EditImageFixture::SetUp();
        selectPictures(QStringLiteral("nothing at all"));
        form->resize(1000, 640);
    }

    // Closes the current album before opening the new one, and returns a picture already recorded
    // in it. rowLabels must hold at least four entries, as they are read by index without a check.
    // Each column label gets its table number appended, so "C" becomes "C10" for table 10.
    QString albumWithLabels(const QString &name, const QStringList &rowLabels, const QString &columnLabel)
    {
        CloseAlbum();
        openNewAlbum(name);
        for (int r = 0; r < 4; ++r) {
            SetCaractLabel(r, rowLabels[r]);
        }
        for (const int i : valueTables) {
            SetCarLabel(i, columnLabel + QString::number(i));
        }
        const QString file = fixtures::writePicture(path(name + ".jpg"), 400, 300);
        fixtures::addPicture(file);
        return file;
    }

    // No two controls overlap and every label's text fits its label.
    void expectTidy(const char *when)
    {
        QList<QWidget *> controls { form->lblFileName, form->lblLegend, form->txtLegend, form->cmdDelete,
            form->cmdNextImage, form->cmdEditTables, form->cmdExit };
        // The file name and legend labels must stay the first two entries, because the step that
        // adds the labels to the controls skips exactly two.
        QList<QLabel *> labels { form->lblFileName, form->lblLegend };
        for (QLabel *l : form->lblCaract) {
            labels.append(l);
        }
        for (const int i : valueTables) {
            labels.append(form->lblCar[i]);
        }
        for (QComboBox *c : form->cboCategory) {
            controls.append(c);
        }
        // The first two labels are in controls from the start. Added a second time, they would be
        // compared with themselves and reported as overlapping.
        controls.append(QList<QWidget *>(labels.begin() + 2, labels.end()));
        for (QLabel *l : labels) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                << when << ": " << l->objectName().toStdString() << " cuts \"" << l->text().toStdString() << '"';
        }
        // Starting b after a compares each pair once and never a control with itself.
        for (int a = 0; a < controls.size(); ++a) {
            for (int b = a + 1; b < controls.size(); ++b) {
                EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
                    << when << ": " << controls[a]->objectName().toStdString() << " overlaps "
                    << controls[b]->objectName().toStdString();
            }
        }
    }
};

TEST_F(EditImageLayoutTest, AnotherAlbumAndNewLabelsAreLaidOutAnew)
{
    // One-letter labels come first, so that label widths kept from this album would cut the long
    // labels of the next one.
    const QString first = albumWithLabels("short", { "W", "Y", "Z", "Q" }, "C");
    open(first);
    expectTidy("first album");
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    ASSERT_FALSE(form->isVisible());

    const QString second = albumWithLabels(
        "long", { "Where the picture was taken", "When", "Year", "Who" }, "Family members and friends ");
    open(second);
    EXPECT_EQ(form->lblCaract[0]->text(), "Where the picture was taken");
    expectTidy("album switch");

    // Both drivers are set up before the click on Edit Tables, since the dialogs run inside that
    // click. The tables dialog opens the labels dialog, which closes first. The casts rely on the
    // object name given to each driver belonging to that window type.
    ModalDriver labels(QStringLiteral("frmEditLabels"), [](QDialog &dialog) {
        auto &window = static_cast<frmEditLabels &>(dialog);
        window.txtCaract[2]->setText(QStringLiteral("Family members, year by year"));
        QTest::mouseClick(window.cmdExit, Qt::LeftButton);
    });
    ModalDriver tables(QStringLiteral("frmEditTables"), [](QDialog &dialog) {
        auto &window = static_cast<frmEditTables &>(dialog);
        QTest::mouseClick(window.cmdEditLabels, Qt::LeftButton);
        QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    });
    QTest::mouseClick(form->cmdEditTables, Qt::LeftButton);
    ASSERT_EQ(labels.runs(), 1);
    EXPECT_EQ(form->lblCaract[2]->text(), "Family members, year by year");
    expectTidy("label change");
}

TEST_F(EditImageLayoutTest, ALongPathLosesItsMiddleAndShowsWhollyAsTheToolTip)
{
    QString folder = path("Photos");
    // Twelve nested folders make the path wider than the line, which the ASSERT_GT below confirms
    // before the elision is compared.
    for (int i = 0; i < 12; ++i) {
        folder += QStringLiteral("/a rather long folder name %1").arg(i);
    }
    QDir().mkpath(folder);
    const QString file = fixtures::writePicture(folder + "/the file name that must show.jpg");
    fixtures::addPicture(file);
    open(file);
    QLabel *line = form->lblFileName;
    ASSERT_TRUE(line->text().startsWith(file));
    EXPECT_EQ(line->toolTip(), file);
    ASSERT_GT(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
    // Drawn as the same line showing the path with its middle left out, which fits.
    const QString whole = line->text();
    const QString elided = line->fontMetrics().elidedText(whole, Qt::ElideMiddle, line->contentsRect().width());
    EXPECT_TRUE(elided.startsWith(path("Photos").left(8)));
    // The line ends with the file size in brackets, so leaving out the middle must keep that end
    // as well as the start of the path.
    EXPECT_TRUE(elided.endsWith("k)"));
    // The picture of the line is taken before its text is replaced, otherwise the elided text
    // would be compared with itself.
    const QImage drawn = line->grab().toImage();
    line->setText(elided);
    EXPECT_EQ(drawn, line->grab().toImage());
}

// Shown again after its album was closed, the window is laid out without labels rather than read a closed album.
TEST_F(EditImageLayoutTest, ActivatedWithNoAlbumOpenItIsLaidOutEmpty)
{
    form->show();
    CloseAlbum();
    // The window is already showing, so the activation is called directly to make it lay itself
    // out again after the album has gone.
    form->Form_Activate();
    expectTidy("with no album open");
}

} // namespace

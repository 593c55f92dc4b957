// Pictures that cannot be shown, settled in their turn on the screen: a body that does not decode leaves its
// room to the next candidate, questions come in the pictures' order, a file the user deletes goes to the
// trash, and nothing of an earlier screen shows under a question.
#include "ReaderFixture.h"

#include "catalogue/PictureDecoder.h"
#include "catalogue/PictureIndex.h"

#include <QFile>

using namespace GeneralModule;

namespace {

const QString invalid = QStringLiteral(" is an invalid picture\nDo you want to delete it ?");

class UnreadablePictureTest : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        clearPictures();
        QDir().mkpath(path(QStringLiteral("trip")));
    }

    static void clearPictures()
    {
        rsImage->MoveFirst();
        while (!rsImage->Eof()) {
            rsImage->Delete();
            rsImage->MoveNext();
        }
    }

    // Five of these fill a row of the reader's grid, with its margins and gaps; a sixth has no room.
    QString wide(const QString &name, QColor color)
    {
        const QString file = fixtures::writePicture(path(QStringLiteral("trip/") + name), 184, 110, "JPG", color);
        fixtures::addPicture(file);
        return file;
    }

    // A PNG whose header reads but whose body is cut short.
    QString cutShort(const QString &name)
    {
        const QString file = path(QStringLiteral("trip/") + name);
        QImage image(200, 120, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xff, (x * y) & 0xff, (x ^ y) & 0xff));
            }
        }
        image.save(file, "PNG");
        QFile f(file);
        f.open(QIODevice::ReadWrite);
        f.resize(f.size() / 2);
        f.close();
        fixtures::addPicture(file);
        return file;
    }

    QString damaged(const QString &name)
    {
        const QString file = path(QStringLiteral("trip/") + name);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("this is no picture at all");
        f.close();
        fixtures::addPicture(file);
        return file;
    }

    void browse()
    {
        pickAtRandom = false;
        open(0, QStringLiteral("*"));
    }
};

TEST_F(UnreadablePictureTest, APictureWhoseBodyDoesNotDecodeIsSettledInItsTurn)
{
    const QString cut = cutShort(QStringLiteral("cut.png"));
    ASSERT_EQ(readPictureSize(cut).status, PictureLoad::Loaded);
    ASSERT_EQ(decodePicture(cut, [](QSize s) { return s; }).status, PictureLoad::Unreadable);
    QStringList rest;
    for (int k = 0; k < 7; ++k) {
        rest.append(wide(QStringLiteral("w%1.jpg").arg(k), Qt::darkCyan));
    }
    const QStringList screenOfFive = rest.mid(0, 5);

    // Yes and No: the next candidate takes the room, as if the picture had never been there; Yes puts the
    // file in the trash.
    for (const Dialogs::Answer answer : { Dialogs::Answer::No, Dialogs::Answer::Yes }) {
        SCOPED_TRACE(int(answer));
        clearPictures();
        for (const QString &file : QStringList { cut } + rest) {
            fixtures::addPicture(file);
        }
        ScriptedDialogs dialogs;
        dialogs.expectMessage(cut + invalid, answer);
        browse();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(shownFiles(), screenOfFive);
        EXPECT_EQ(form->LastImageDisplayed, screenOfFive.last());
        EXPECT_FALSE(findPicture(cut));
        EXPECT_EQ(QFile::exists(cut), answer == Dialogs::Answer::No);
        form->hide();
    }
    EXPECT_FALSE(QFile::exists(cut));
    EXPECT_TRUE(QFile::exists(trashed(cut)));
}

TEST_F(UnreadablePictureTest, CancelEndsTheScreenAtThePictureAndQuestionsComeInOrder)
{
    const QString first = wide(QStringLiteral("first.jpg"), Qt::darkCyan);
    const QString cut = cutShort(QStringLiteral("cut.png"));
    const QString broken = damaged(QStringLiteral("broken.jpg"));
    const QString last = wide(QStringLiteral("last.jpg"), Qt::darkCyan);

    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(cut + invalid, Dialogs::Answer::Cancel);
        browse();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
        EXPECT_EQ(shownFiles(), QStringList { first });
        // The legend's markers describe a picture shown.
        EXPECT_EQ(form->LastImageDisplayed, first);
        EXPECT_TRUE(findPicture(cut));
    }
    {
        // The picture left by Cancel comes first on the next screen, before the one after it.
        ScriptedDialogs dialogs;
        dialogs.expectMessage(cut + invalid, Dialogs::Answer::No);
        dialogs.expectMessage(broken + invalid, Dialogs::Answer::No);
        form->cmdNextImages_Click();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(shownFiles(), QStringList { last });
    }
    {
        // Settled: not asked about again.
        ScriptedDialogs dialogs;
        form->cmdZoomOut_Click();
        form->cmdZoomIn_Click();
        form->cmdNextImages_Click();
        EXPECT_TRUE(dialogs.asked().isEmpty()) << dialogs.asked().join('\n').toStdString();
    }
    EXPECT_TRUE(QFile::exists(cut));
    EXPECT_TRUE(QFile::exists(broken));
}

TEST_F(UnreadablePictureTest, TheQuestionDefaultsToNoAndShowsNothingOfAnEarlierScreen)
{
    for (int k = 0; k < 5; ++k) {
        wide(QStringLiteral("red%1.jpg").arg(k), Qt::red);
    }
    const QString cut = cutShort(QStringLiteral("cut.png"));
    const QString broken = damaged(QStringLiteral("broken.jpg"));
    wide(QStringLiteral("blue.jpg"), Qt::blue);
    browse();
    ASSERT_EQ(shownFiles().size(), 5);

    ScriptedDialogs dialogs;
    const auto nothingRed = [&] {
        EXPECT_EQ(dialogs.lastDefaultButton(), Dialogs::Answer::No); // Enter keeps the file
        EXPECT_EQ(dialogs.lastButtons(), Dialogs::Buttons::YesNoCancel);
        for (int i = 0; i < PictureScreen::PictureCount; ++i) {
            const PictureBox &box = *form->imgImage[i];
            if (box.isVisibleTo(form.get()) && !box.picture().isNull()) {
                EXPECT_FALSE(redAtCentre(box.picture())) << "picture " << i << " of the earlier screen";
            }
        }
    };
    dialogs.expectMessage(cut + invalid, Dialogs::Answer::No, nothingRed);
    dialogs.expectMessage(broken + invalid, Dialogs::Answer::No, nothingRed);
    form->cmdNextImages_Click();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_EQ(shownFiles().size(), 1);
}

TEST_F(UnreadablePictureTest, WithoutATrashTheFileIsKeptAndTheUserIsTold)
{
    const QString broken = damaged(QStringLiteral("broken.jpg"));
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    // No trash can be made under a plain file.
    QFile blocker(path(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8() + "/data");
    ScriptedDialogs dialogs;
    dialogs.expectMessage(broken + invalid, Dialogs::Answer::Yes);
    dialogs.expectMessage(broken + " could not be moved to the trash, so it was not deleted.");
    browse();
    qputenv("XDG_DATA_HOME", data);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(QFile::exists(broken));
    EXPECT_FALSE(findPicture(broken)); // the user asked it out of the album
}

} // namespace

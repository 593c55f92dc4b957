// Reading the next screen ahead changes nothing of what is shown, nor of its order.
#include "ReaderFixture.h"

#include "platform/Random.h"

using namespace GeneralModule;

namespace {

class LookAheadTest : public ReaderFixture {
protected:
    void SetUp() override
    {
        ReaderFixture::SetUp();
        for (int k = 0; k < 40; ++k) {
            picture(QStringLiteral("more%1.jpg").arg(k), 90 + 7 * (k % 9), 80 + 11 * (k % 5));
        }
    }

    // The screens the reader shows for a run of commands, with or without time to read ahead between them.
    QList<QStringList> screens(bool readAhead, const std::function<void()> &command, bool browse)
    {
        form = std::make_unique<frmVistamo>();
        form->resize(1000, 700);
        seedRandom(7);
        pictureSelection() = PictureSelection();
        if (browse) {
            open(0, QStringLiteral("*"));
        } else {
            open(chapters[0]);
        }
        QList<QStringList> seen { shownFiles() };
        for (int n = 0; n < 5; ++n) {
            if (readAhead) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return form->decodePool().keptPictures() > 0; })) << n;
                EXPECT_LE(form->decodePool().keptPictures(), PictureScreen::PictureCount);
            }
            command();
            seen.append(shownFiles());
            EXPECT_EQ(form->decodePool().keptPictures(), 0); // taken by the screen shown, or dropped
        }
        return seen;
    }
};

TEST_F(LookAheadTest, NextPicturesShowTheSameScreensWithOrWithoutReadingAhead)
{
    const auto next = [&] { form->cmdNextImages_Click(); };
    const QList<QStringList> ahead = screens(true, next, true);
    EXPECT_EQ(ahead, screens(false, next, true));
    EXPECT_GT(ahead[1].size(), 3);
}

TEST_F(LookAheadTest, TheSlideShowReadsTheNextParagraphAhead)
{
    autoviewOn = true;
    const auto tick = [&] { form->DisplayNextParagraph(); };
    const QList<QStringList> ahead = screens(true, tick, false);
    EXPECT_EQ(ahead, screens(false, tick, false));
    autoviewOn = false;
}

} // namespace

namespace {

// What the look-ahead read is not served once it is gone: the files themselves, or their cached copies
// (emptied by a flush) whose originals are still there.
TEST_F(LookAheadTest, WhatDisappearedAfterTheLookAheadIsNotServed)
{
    const QString cache = path(QStringLiteral("cache"));
    QDir().mkpath(cache);
    for (const bool copies : { true, false }) {
        SCOPED_TRACE(copies ? "cached copies" : "files");
        form = std::make_unique<frmVistamo>();
        form->resize(1000, 700);
        pictureSelection() = PictureSelection();
        QStringList gone;
        if (copies) {
            // Red copies in the cache, the originals of another colour.
            rsImage->MoveFirst();
            for (int n = 0; !rsImage->Eof(); ++n, rsImage->MoveNext()) {
                const QString copy = cache + QStringLiteral("/TEMP%1.jpg").arg(n);
                fixtures::writePicture(copy, 160, 120, "JPG", Qt::red);
                rsImage->Edit();
                rsImage->Fields(QStringLiteral("SourceFile")) = copy;
                rsImage->Update();
                gone.append(copy);
            }
        }
        pickAtRandom = false;
        open(0, QStringLiteral("*"));
        const QStringList first = shownFiles();
        ASSERT_FALSE(first.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->decodePool().keptPictures() > 0; }));
        if (!copies) {
            rsImage->MoveFirst();
            for (; !rsImage->Eof(); rsImage->MoveNext()) {
                const QString file = rsImage->Fields(QStringLiteral("File")).toString();
                if (!first.contains(file)) {
                    gone.append(file);
                }
            }
        }
        for (const QString &file : gone) {
            ASSERT_TRUE(QFile::remove(file));
        }
        form->cmdNextImages_Click();
        const QStringList next = shownFiles();
        if (!copies) {
            EXPECT_EQ(next, QStringList()); // every candidate left is missing now
            continue;
        }
        ASSERT_FALSE(next.isEmpty());
        for (int i = 0; i < PictureScreen::PictureCount; ++i) {
            if (!form->tag[i].isEmpty()) {
                EXPECT_FALSE(redAtCentre(form->imgImage[i]->picture()))
                    << "the copy of " << form->tag[i].toStdString() << " was served";
            }
        }
    }
}

} // namespace

/*
 * Checks the sample story: that its album is complete and consistent, when it is offered, and that
 * the copy in the user's folder keeps its changes. The StartupTest fixture points XDG_DATA_HOME at
 * a temporary folder, so a test begins without a copy, and the first SampleStory::userCopy() makes
 * one. The content checks read the album through the shared recordsets, so the album has to be
 * open first. Searches and walks move the current row of those recordsets, which is why a row is
 * looked up right before it is read.
 */
#include "StartupFixture.h"

#include "sample/SampleStory.h"
#include "selection/ParagraphMarkup.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"
#include "story/ChapterOperations.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStandardPaths>

using namespace GeneralModule;

namespace {

// The question is written out here once for the test that accepts it and the one that declines it;
// a change of its wording in the program has to be made here too.
const QString offer
    = QStringLiteral("Welcome to Lumibook!\n\nWould you like to read a sample story? Lumibook keeps a copy of "
                     "it in your own folder, so you can change it as you please.");

// File names, without their folder, of the pictures selected for a paragraph. The search makes the
// paragraph the current row of rsParagraph, the recordset that the selection is then given. The
// result is a set, so neither the order of the candidates nor a repeated one matters to callers.
QSet<QString> selectionOf(qint32 paragraph)
{
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
    SilentProgress progress;
    PictureSelection selection;
    selection.SelectParagraphPictures(*rsParagraph, progress, 1000);
    QSet<QString> names;
    for (int i = 0; i < selection.candidateCount(); ++i) {
        names.insert(FileNameOf(selection.candidate(i)));
    }
    return names;
}

} // namespace

class SampleStoryTest : public StartupTest {
protected:
    // Works the path out apart from SampleStory::userCopy() and copies nothing, so it can also be
    // used to check that no copy exists. AppDataLocation follows XDG_DATA_HOME, so this has to be
    // called after SetUp has changed it.
    QString userCopy() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/sample/")
            + SampleStory::albumName;
    }
};

TEST_F(SampleStoryTest, TheSampleIsAStoryOfLinkedChaptersFiltersMarkersAndPictures)
{
    ScriptedDialogs script;
    const QString album = SampleStory::userCopy();
    ASSERT_EQ(album, userCopy());
    ASSERT_TRUE(OpenAlbum(album));
    const fixtures::Chains chains = fixtures::checkChains();
    ASSERT_EQ(chains.chapterNames,
        (QStringList { QStringLiteral("Spring on the Hills"), QStringLiteral("Summer by the Sea"),
            QStringLiteral("Autumn and Winter"), QStringLiteral("Your Own Chapter") }));
    // The counts follow the order of the chapter names above: the last one, Your Own Chapter, has
    // no paragraph.
    QVector<int> sizes;
    for (qint32 chapter : chains.chapters) {
        sizes.append(chains.paragraphs.value(chapter).size());
    }
    EXPECT_EQ(sizes, (QVector<int> { 3, 3, 5, 0 }));

    // Every picture is a real picture in the user's copy, some of them upright.
    const QString pictures = QFileInfo(album).path() + u'/' + SampleStory::pictureFolder;
    QSet<QString> files;
    int upright = 0;
    for (rsImage->MoveFirst(); !rsImage->Eof(); rsImage->MoveNext()) {
        const QString file = rsImage->Fields(QStringLiteral("File")).toString();
        files.insert(file);
        EXPECT_EQ(FolderOf(file), pictures);
        const QSize size = QImageReader(file).size();
        EXPECT_TRUE(size.isValid()) << file.toStdString();
        // The comparison adds 0 or 1. An unreadable picture has the size -1 by -1 and adds
        // nothing.
        upright += size.height() > size.width();
        for (int n = 0; n < 12; ++n) { // each value can be chosen again when the picture is indexed
            const QString value = rsImage->Fields(QStringLiteral("Car%1").arg(n)).toString();
            // Fields Car6 to Car8 take their values from tables Car3 to Car5: Car7 is looked up in
            // Car4, while Car5 and Car9 are looked up in the tables of their own number.
            const int table = n >= 6 && n <= 8 ? n - 3 : n;
            const auto values = dbAlbum->OpenRecordset(QStringLiteral("Car%1").arg(table));
            values->FindFirst(QStringLiteral("[Name]='%1'").arg(value));
            EXPECT_FALSE(values->NoMatch()) << value.toStdString() << " is not in table Car" << table;
        }
    }
    EXPECT_GE(files.size(), 15);
    EXPECT_GE(upright, 2);
    // The division is a whole-number one: with 15 files the limit is 7, so at most 6 pictures may
    // be upright.
    EXPECT_LT(upright, files.size() / 2);

    // The links name pictures of the album.
    int links = 0;
    for (rsLinkedImages->MoveFirst(); !rsLinkedImages->Eof(); rsLinkedImages->MoveNext(), ++links) {
        EXPECT_TRUE(files.contains(rsLinkedImages->Fields(QStringLiteral("File")).toString()));
    }
    EXPECT_GE(links, 3);

    // Each paragraph finds pictures, and every marker of its text stands for something in each of them.
    int markers = 0;
    for (qint32 chapter : chains.chapters) {
        for (qint32 paragraph : chains.paragraphs.value(chapter)) {
            const QSet<QString> selected = selectionOf(paragraph);
            EXPECT_FALSE(selected.isEmpty()) << "paragraph " << paragraph;
            // The paragraph is searched again so that the text read does not depend on where the
            // selection left the recordset.
            rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(paragraph));
            const QString text = rsParagraph->Fields(QStringLiteral("Text")).toString();
            // Counted once for each paragraph, outside the loop over its pictures, so many
            // selected pictures do not raise the number.
            markers += text.count(QStringLiteral("<["));
            for (const QString &name : selected) {
                const QString read = ExpandPictureMarkers(text, pictures + name);
                // A marker that was not replaced would show by its brackets. The whole expanded
                // text is checked, so a sample text cannot use these characters for anything else.
                EXPECT_FALSE(read.contains(u'<') || read.contains(u'>') || read.contains(QStringLiteral(" - ")))
                    << read.toStdString();
                EXPECT_FALSE(read.isEmpty());
            }
        }
    }
    EXPECT_GE(markers, 8);
    // The lighthouse paragraph: its linked picture, and the one where the lighthouse is what else is seen.
    EXPECT_EQ(selectionOf(chains.paragraphs.value(chains.chapters[1])[1]),
        (QSet<QString> { QStringLiteral("lighthouse.jpg"), QStringLiteral("sea-at-noon.jpg") }));
    expectScriptDone(script);
}

TEST_F(SampleStoryTest, ANewcomerIsOfferedTheSampleAndReadsItAtOnce)
{
    ScriptedDialogs script;
    start(QString());
    // The offer comes from OfferSampleStory, not from Form_Load, so its answer is scripted once
    // the window has started.
    script.expectMessage(offer, Dialogs::Answer::Yes);
    window->OfferSampleStory();
    EXPECT_EQ(script.lastIcon(), Dialogs::Icon::Question);
    EXPECT_EQ(script.lastButtons(), Dialogs::Buttons::YesNo);
    ASSERT_TRUE(window->albumOpen);
    EXPECT_EQ(dbAlbum->Path(), userCopy());
    EXPECT_EQ(GetLastAlbum(), userCopy());
    EXPECT_EQ(entries().size(), 4);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("The Painted Year \u2014 Lumibook"));
    // The fixture's showReader only counts calls; what the reader would show is read from the
    // request in `reader`.
    ASSERT_EQ(readerShown, 1);
    // The search leaves rsChapter on the first chapter, whose Id the reader's request must hold.
    ASSERT_TRUE(ChapterOperations::findChapterByName(QStringLiteral("Spring on the Hills")));
    EXPECT_EQ(reader.CurrentChapter, rsChapter->Fields(QStringLiteral("Id")).toInt());
    expectScriptDone(script);
}

// Who is offered the sample: a user without an album of their own, or whose album is gone.
TEST_F(SampleStoryTest, TheOfferIsMadeOnlyWhenTheUserHasNoAlbum)
{
    const QString own = albumWith(QStringLiteral("Own.alb"), { QStringLiteral("Mine") });
    const QString gone = path(QStringLiteral("Gone.alb"));
    struct Case {
        QString remembered;
        QString album; // on the command line
        QStringList asked;
    };
    const Case cases[] = {
        { QString(), QString(), { offer } },
        { gone, QString(), { QStringLiteral("Could not find file '%1'.").arg(gone), offer } }, { own, QString(), {} },
        { own, gone, { QStringLiteral("Could not find file '%1'.").arg(gone) } }, // their own album stays theirs
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remembered.toStdString() + " / " + c.album.toStdString());
        ScriptedDialogs script;
        for (const QString &text : c.asked) {
            script.expectMessage(text, Dialogs::Answer::No);
        }
        start(c.remembered, c.album);
        window->OfferSampleStory();
        expectScriptDone(script);
        // Only the third case ends with an open album. In the fourth, the missing file from the
        // command line is reported, and the remembered album is not opened in its place.
        EXPECT_EQ(window->albumOpen, c.remembered == own && c.album.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(userCopy())); // declined: nothing copied
        // Neither the window nor the album of one case may be carried into the next, which starts
        // with a window of its own.
        window.reset();
        CloseAlbum();
    }
}

TEST_F(SampleStoryTest, TheUsersCopyKeepsTheirChanges)
{
    ScriptedDialogs script;
    const QString album = SampleStory::userCopy();
    ASSERT_TRUE(OpenAlbum(album));
    ASSERT_TRUE(ChapterOperations::findChapterByName(QStringLiteral("Your Own Chapter")));
    rsChapter->Edit();
    rsChapter->Fields(QStringLiteral("Name")) = QStringLiteral("My Holidays");
    rsChapter->Update();
    CloseAlbum();
    // A second call must give the same path without copying over the file. The new chapter name,
    // found again after the album was closed and opened, proves it.
    EXPECT_EQ(SampleStory::userCopy(), album);
    ASSERT_TRUE(OpenAlbum(album));
    EXPECT_EQ(fixtures::walkChapters().last(), QStringLiteral("My Holidays"));
    expectScriptDone(script);
}

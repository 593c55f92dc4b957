// The indexing window and the value-table editor load pictures through the CD-ROM picture cache.
#include "cache/PictureCache.h"
#include "catalogue/PictureBox.h"
#include "catalogue/frmEditImage.h"
#include "platform/Volumes.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"

#include "EditImageFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace GeneralModule;

namespace {

// The album, the volume list and the cache settings are all set up before a test opens the window,
// because loading a picture consults each of them. Both folders are ordinary ones in the test's
// own directory.
class CachedPictureTest : public EditImageFixture {
protected:
    void SetUp() override
    {
        EditImageFixture::SetUp();
        cd = path(QStringLiteral("cdrom"));
        // The trailing slash belongs to the value: file names such as TEMP17away.jpg are appended
        // to it directly.
        cache = path(QStringLiteral("cache")) + u'/';
        QDir().mkpath(cd);
        QDir().mkpath(cache);
        // Lets the plain folder pass for the CD-ROM volume, so no drive is needed.
        volumes = std::make_unique<TestVolumes>(QStringList{QStringLiteral("/"), cd}, cd);
        SetBufferSize(50);
        SetCDROMDrive(cd);
        SetBufferFolder(cache);
        ResetCacheCount();
    }
    void TearDown() override
    {
        ResetCacheCount();
        volumes.reset();
        EditImageFixture::TearDown();
    }

    // Moves the shared image recordset to the file's record, which must exist already, and returns
    // the path of its cached copy. An empty result means that nothing was cached.
    static QString sourceOf(const QString &file)
    {
        rsImage->FindFirst(QStringLiteral("[File]='") + QuoteText(file) + u'\'');
        return rsImage->Fields(QStringLiteral("SourceFile")).toString();
    }

    QString cd;
    QString cache;
    std::unique_ptr<TestVolumes> volumes;
};

TEST_F(CachedPictureTest, OnlyIndexedPicturesOfTheCdromAreCopiedToTheCache)
{
    const QString plain = fixtures::writePicture(cd + QStringLiteral("/plain.jpg"));
    const QString indexed = fixtures::writePicture(cd + QStringLiteral("/indexed.jpg"));
    fixtures::addPicture(plain);
    fixtures::addPicture(indexed);
    open(plain);
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    // Nothing was entered for this picture, so it is still unindexed on exit and gets no copy.
    EXPECT_EQ(sourceOf(plain), QString());
    open(indexed);
    form->cboCategory[10]->lineEdit()->clear();
    // One defined characteristic is enough to make the picture indexed.
    QTest::keyClicks(form->cboCategory[10]->lineEdit(), QStringLiteral("Beach"));
    QTest::mouseClick(form->cmdExit, Qt::LeftButton);
    const QString copy = sourceOf(indexed);
    EXPECT_TRUE(copy.startsWith(cache + QStringLiteral("TEMP"))) << copy.toStdString();
    EXPECT_TRUE(QFile::exists(copy));
}

TEST_F(CachedPictureTest, APictureIsShownFromItsCachedCopyWhenTheDiscIsOut)
{
    const QString onDisc = cd + QStringLiteral("/away.jpg");
    const QString copy = fixtures::writePicture(cache + QStringLiteral("TEMP17away.jpg"), 640, 480);
    fixtures::addPicture(onDisc);
    rsImage->FindFirst(QStringLiteral("[File]='") + QuoteText(onDisc) + u'\'');
    rsImage->Edit();
    rsImage->Fields(QStringLiteral("SourceFile")) = copy;
    rsImage->Update();
    open(onDisc);
    EXPECT_TRUE(form->imgImage->isVisible());
    // The file was never written to the disc folder, so the size can only come from the copy,
    // while the name stays that of the original.
    EXPECT_EQ(form->lblFileName->text(), onDisc + QStringLiteral("  (%1k)").arg(QFile(copy).size() / 1024));
    EXPECT_EQ(GetParam(QStringLiteral("BadFile")), QString());
}

} // namespace

/*
 * Drives the window for the CD-ROM buffer settings through simulated clicks and typing, then reads
 * back what it stored. The usual path sets or clears the stored settings, opens a window over a
 * chosen list of volumes, ticks the box, fills in a folder or a budget and presses OK or Cancel;
 * GetParam and GetBufferSize then show the outcome. The settings and the list of volumes are
 * shared by the windows a test opens, so a setting has to be in place before the window meant to
 * show it is built.
 */
#include "../catalogue_loading/CatalogueTestSupport.h"
#include "TestSupport.h"

#include "cache/PictureCache.h"
#include "cache/frmCDBuffer.h"
#include "catalogue/DriveList.h"
#include "catalogue/FileList.h"
#include "catalogue/FolderList.h"
#include "platform/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace GeneralModule;

// Gives each test a new album, an empty folder standing for the disc, another for the buffer, and
// a volume list in which only the disc is removable. A test that needs other volumes declares its
// own TestVolumes over this one.
class CDBufferTest : public AlbumFixture {
protected:
    void SetUp() override
    {
        AlbumFixture::SetUp();
        openNewAlbum();
        cd = path("cdrom");
        cache = path("cache");
        QDir().mkpath(cd);
        QDir().mkpath(cache);
        volumes = std::make_unique<TestVolumes>(QStringList { "/", cd }, cd);
    }
    void TearDown() override
    {
        // The volume list goes before the base fixture is torn down, in the reverse order of
        // SetUp.
        volumes.reset();
        AlbumFixture::TearDown();
    }

    // Clicks near the left edge, on the indicator: a check box wider than its text ignores a click
    // on the blank part, where the default click at the centre may fall. A click toggles, so the
    // result depends on the state before.
    static void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // Replaces what the field holds, through key events as a user would. The separate Delete makes
    // an empty text clear the field, since keyClicks then sends nothing.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Keeps the order and any duplicates, so that comparing with a list checks the exact offer.
    static QStringList comboItems(const QComboBox &combo)
    {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i) {
            out.append(combo.itemText(i));
        }
        return out;
    }

    QString cd;
    QString cache;
    std::unique_ptr<TestVolumes> volumes;
};

TEST_F(CDBufferTest, OpensWithTheCacheOffProposingABudgetAndTheDisc)
{
    frmCDBuffer window;
    EXPECT_EQ(window.windowTitle(), "Set CD-ROM Buffer");
    EXPECT_EQ(window.chkCDBuffer->text(), "Bufferize CD-ROM pictures");
    EXPECT_EQ(window.Label2->text(), "CD-ROM reader is on drive :");
    EXPECT_EQ(window.Label3->text(), "Maximum space to be taken by the buffered files [Mb] : ");
    EXPECT_EQ(window.Label4->text(), "(Allow at least 50 Mb for good results)");
    EXPECT_TRUE(window.Label1->text().startsWith("Check this option if you want Lumibook to copy on hard disk"));
    EXPECT_EQ(window.cmdNewFolder->text(), "New Folder");
    EXPECT_FALSE(window.chkCDBuffer->isChecked());
    EXPECT_EQ(window.txtBufferSize->text(), "100");
    EXPECT_EQ(window.drvCDROM->drive(), cd);
    // No folder is stored yet, so both lists start at the home folder.
    EXPECT_EQ(window.dirBuffer->path(), QDir::homePath());
    EXPECT_EQ(window.filBuffer->path(), QDir::homePath());
    for (QWidget *w : std::initializer_list<QWidget *> {
             window.drvCDROM, window.drvBuffer, window.dirBuffer, window.txtBufferSize, window.cmdNewFolder }) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    window.show();
    tick(window.chkCDBuffer);
    EXPECT_TRUE(window.txtBufferSize->isEnabled());
    EXPECT_TRUE(window.drvCDROM->isEnabled());
}

TEST_F(CDBufferTest, OffersOnlyRemovableVolumesAndTheSettingWhileItIsMounted)
{
    const QString disk = path("second disk");
    QDir().mkpath(disk);
    TestVolumes mounted({ "/", disk, cd }, cd);
    {
        frmCDBuffer window;
        EXPECT_EQ(comboItems(*window.drvCDROM), QStringList { cd }) << "the hard disks are no CD-ROM";
    }
    // A fixed disk chosen when every volume was offered ("/" by earlier versions) is not kept: the window says
    // why, proposes the disc, and OK stores what is chosen, or forgets the disk when no disc is mounted.
    for (const QString &fixed : { QString("/"), disk }) {
        SCOPED_TRACE(fixed.toStdString());
        SetCDROMDrive(fixed);
        // With a budget of 0 the window opens with its box clear, and the one tick below turns the
        // cache on.
        SetBufferSize(0);
        {
            frmCDBuffer window;
            EXPECT_EQ(comboItems(*window.drvCDROM), QStringList { cd });
            EXPECT_EQ(window.drvCDROM->drive(), cd);
            window.show();
            EXPECT_TRUE(window.lblDroppedDrive->isVisible());
            EXPECT_TRUE(window.lblDroppedDrive->text().contains(fixed + ", is a fixed disk"))
                << window.lblDroppedDrive->text().toStdString();
            tick(window.chkCDBuffer);
            QTest::mouseClick(window.cmdOK, Qt::LeftButton);
            EXPECT_EQ(GetParam("CDROM"), cd);
        }
        // OK has just replaced the setting with the disc; the fixed disk is put back before a
        // window opens with no disc to propose.
        SetCDROMDrive(fixed);
        // Lasts until the end of this pass; the next pass expects the disc to be offered again.
        TestVolumes disksOnly({ "/", disk });
        for (const bool cacheOn : { true, false }) {
            frmCDBuffer window;
            EXPECT_EQ(window.drvCDROM->count(), 0);
            window.show();
            EXPECT_TRUE(window.lblDroppedDrive->isVisible());
            if (cacheOn) {
                tick(window.chkCDBuffer);
            }
            QTest::mouseClick(window.cmdOK, Qt::LeftButton);
            EXPECT_EQ(GetParam("CDROM"), "") << cacheOn;
            // OK emptied the setting, so the next window needs the fixed disk stored anew.
            SetCDROMDrive(fixed);
        }
    }
    SetCDROMDrive(cd);
    {
        frmCDBuffer window;
        window.show();
        EXPECT_FALSE(window.lblDroppedDrive->isVisible()) << "a disc's setting is kept without a word";
    }

    // With no disc and the setting's volume gone, the window says so and OK keeps the setting.
    SetCDROMDrive("/media/gone");
    TestVolumes noDisc({ "/", disk });
    frmCDBuffer window;
    EXPECT_EQ(window.drvCDROM->count(), 0);
    EXPECT_EQ(window.drvCDROM->currentText(), "");
    // Asks isHidden because the window is not shown yet: isVisible would be false here whatever
    // the label's own state.
    EXPECT_TRUE(window.lblDroppedDrive->isHidden());
    EXPECT_EQ(window.drvCDROM->placeholderText(), "No CD-ROM or removable drive is mounted");
    window.show();
    tick(window.chkCDBuffer);
    ASSERT_TRUE(window.dirBuffer->setPath(cache));
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_EQ(GetParam("CDROM"), "/media/gone");
    EXPECT_EQ(GetParam("Buffer"), cache + "/");
    // The budget was not typed: 100 is the window's own proposal, stored by OK.
    EXPECT_EQ(GetBufferSize(), 100);
}

TEST_F(CDBufferTest, OkStoresTheDiscTheFolderAndTheBudgetAndReopensWithThem)
{
    // Any value but 0 would do, so that the 0 expected after OK proves a reset.
    cacheTotalBytes = 123;
    // Registered before exec, which blocks until the dialog closes; the steps must therefore end
    // with a click that closes it.
    whenShown<frmCDBuffer>([&](frmCDBuffer &window) {
        tick(window.chkCDBuffer);
        ASSERT_TRUE(window.dirBuffer->setPath(cache));
        EXPECT_EQ(window.filBuffer->path(), cache);
        // A fraction is rounded to whole Mb: 12.6 is stored as 13.
        type(window.txtBufferSize, "12.6");
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    });
    frmCDBuffer first;
    EXPECT_EQ(first.exec(), QDialog::Accepted);
    EXPECT_EQ(GetParam("BufferSize"), "13");
    EXPECT_EQ(GetParam("CDROM"), cd);
    EXPECT_EQ(GetParam("Buffer"), cache + "/");
    EXPECT_EQ(cacheTotalBytes, 0) << "new settings are counted afresh";

    frmCDBuffer again;
    EXPECT_TRUE(again.chkCDBuffer->isChecked());
    EXPECT_EQ(again.txtBufferSize->text(), "13");
    EXPECT_EQ(again.drvCDROM->drive(), cd);
    EXPECT_EQ(again.dirBuffer->path(), cache);
    // The drive follows from the stored folder: the buffer folder lies outside the disc's, so its
    // volume is "/".
    EXPECT_EQ(again.drvBuffer->drive(), "/");

    // Switching off keeps the disc and the folder.
    again.show();
    tick(again.chkCDBuffer);
    QTest::mouseClick(again.cmdOK, Qt::LeftButton);
    EXPECT_EQ(GetBufferSize(), 0);
    EXPECT_EQ(GetParam("CDROM"), cd);
    EXPECT_EQ(GetParam("Buffer"), cache + "/");
}

TEST_F(CDBufferTest, RefusesABudgetOutsideOneTo32767AndStaysOpen)
{
    const QString refusal = "Please give the maximum space as a whole number of Mb from 1 to 32767";
    ScriptedDialogs dialogs;
    frmCDBuffer window;
    window.show();
    tick(window.chkCDBuffer);
    // -5 and 0 lie below the range, 40000 and 32767.5 above it, the latter by only a half, and the
    // last two hold no number. 0 is refused even though a stored 0 means off: switching off is
    // done with the box.
    for (const char *bad : { "-5", "40000", "32767.5", "abc", "0", "" }) {
        // Queued before the click, because the message appears and is answered while the click is
        // being handled.
        dialogs.expectMessage(refusal);
        type(window.txtBufferSize, QString::fromUtf8(bad));
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        EXPECT_TRUE(window.isVisible()) << bad;
        EXPECT_EQ(GetParam("BufferSize"), "") << bad;
    }
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
    // The upper bound itself is accepted, and the unit after the number does no harm.
    type(window.txtBufferSize, "32767 Mb");
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_EQ(GetBufferSize(), 32767);
}

TEST_F(CDBufferTest, CancelStoresNothing)
{
    // Both values differ from what the window would propose (the disc and 100), so a stray write
    // would show.
    SetCDROMDrive("/media/gone");
    SetBufferSize(50);
    whenShown<frmCDBuffer>([&](frmCDBuffer &window) {
        type(window.txtBufferSize, "70");
        QTest::mouseClick(window.cmdCancel, Qt::LeftButton);
    });
    frmCDBuffer window;
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_EQ(GetParam("BufferSize"), "50");
    EXPECT_EQ(GetParam("CDROM"), "/media/gone");
}

TEST_F(CDBufferTest, TheRootFolderIsStoredWithItsOwnSlash)
{
    frmCDBuffer window;
    window.show();
    tick(window.chkCDBuffer);
    ASSERT_TRUE(window.dirBuffer->setPath("/"));
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    // Other folders get a slash added when stored; the root already ends with one and must not
    // become "//".
    EXPECT_EQ(GetParam("Buffer"), "/");
}

TEST_F(CDBufferTest, NewFolderCreatesANamedFolderInsideTheCurrentOneOnly)
{
    ScriptedDialogs dialogs;
    frmCDBuffer window;
    window.show();
    tick(window.chkCDBuffer);
    ASSERT_TRUE(window.dirBuffer->setPath(cache));
    const QString prompt = "Please enter new folder name";
    // The space and the apostrophe check that an ordinary but awkward name is taken as it stands.
    dialogs.expectInput(prompt, QStringLiteral("Pictures' cache"));
    QTest::mouseClick(window.cmdNewFolder, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastProposal(), "NewFolder");
    EXPECT_EQ(dialogs.lastInputTitle(), cache);
    EXPECT_TRUE(QFileInfo(cache + "/Pictures' cache").isDir());
    EXPECT_EQ(window.dirBuffer->path(), cache + "/Pictures' cache");

    // Creating the folder moved the list into it, so the refusals below start again from its
    // parent.
    ASSERT_TRUE(window.dirBuffer->setPath(cache));
    // In turn: a path leading out, the parent itself, a name already taken, an empty name and no
    // answer at all. Each must leave the list where it was.
    for (const std::optional<QString> &answer : { std::optional<QString>("../escaped"), std::optional<QString>(".."),
             std::optional<QString>("Pictures' cache"), std::optional<QString>(""), std::optional<QString>() }) {
        dialogs.expectInput(prompt, answer);
        QTest::mouseClick(window.cmdNewFolder, Qt::LeftButton);
        EXPECT_EQ(window.dirBuffer->path(), cache);
    }
    // From the buffer folder, "../escaped" would have landed here, beside it.
    EXPECT_FALSE(QFileInfo::exists(path("escaped")));
    EXPECT_EQ(QDir(cache).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList { "Pictures' cache" });
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("\n").toStdString();
}

TEST_F(CDBufferTest, EnterInTheFolderListOpensTheFolderWithoutPressingOk)
{
    QDir().mkpath(cache + "/sub");
    frmCDBuffer window;
    window.show();
    tick(window.chkCDBuffer);
    ASSERT_TRUE(window.dirBuffer->setPath(cache));
    expectEnterOnlyOpens(window, *window.drvBuffer, *window.dirBuffer, cache + "/sub");
    EXPECT_EQ(window.filBuffer->path(), cache + "/sub");
    // OK would have stored the folder, so an empty setting shows that Enter did not reach the
    // button.
    EXPECT_EQ(GetParam("Buffer"), "");
}

/*
 * Drives the password window, the about box and the main window's commands that lead to them, and
 * checks their texts, focus and results. Message boxes are answered by a ScriptedDialogs, which is
 * told the expected messages before the action that raises them and is asked afterwards for
 * failures and leftovers. The password tests that succeed in a change take a new window for each
 * attempt, then close the album and open its file again to see which password it accepts.
 */
#include "TestSupport.h"

#include "platform/ProgramIcon.h"
#include "platform/ScriptedDialogs.h"
#include "shell/frmAbout.h"
#include "shell/frmOpenChapter.h"
#include "store/EngineError.h"
#include "store/frmPassword.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace GeneralModule;

class PasswordWindowTest : public AlbumFixture {
protected:
    // Fills the window and presses "Change Password"; returns whether the window closed.
    bool change(frmPassword &w, const QString &old, const QString &new1, const QString &new2)
    {
        // The click is handled before mouseClick returns, so the result can be read at once. A
        // QDialog that was not accepted has the result Rejected, which is how a refusal and a
        // cancelled warning both give false.
        w.txtOldPassword->setText(old);
        w.txtNewPassword1->setText(new1);
        w.txtNewPassword2->setText(new2);
        QTest::mouseClick(w.cmdChangePassword, Qt::LeftButton);
        return w.result() == QDialog::Accepted;
    }

    bool opensWith(const QString &file, const QString &password)
    {
        // Only an EngineError counts as a refusal; an exception of another type passes through and
        // fails the test. The callers close the album first, so that the file is opened afresh.
        try {
            Database::Open(file, password);
            return true;
        } catch (const EngineError &) {
            return false;
        }
    }
};

TEST_F(PasswordWindowTest, RefusalsKeepTheWindowOpen)
{
    openNewAlbum();
    frmPassword w;
    w.show();
    w.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Change Password"));
    EXPECT_EQ(w.txtNewPassword1->echoMode(), QLineEdit::Password);
    ScriptedDialogs script;
    // Four messages serve three attempts: the first two are stopped by one message each, while the
    // third passes both checks, has its warning answered with Ok and is then refused for the old
    // password.
    script.expectMessage(QStringLiteral("Please confirm New Password correctly"));
    script.expectMessage(QStringLiteral("Password too long (maximum 256 characters)"));
    script.expectMessage(QStringLiteral("There is no means to retrieve a lost password\n\nPlease be sure to remember your password : "),
                         Dialogs::Answer::Ok);
    script.expectMessage(QStringLiteral("Old Password is incorrect. Please try again"));
    EXPECT_FALSE(change(w, {}, QStringLiteral("abc"), QStringLiteral("abd")));
    EXPECT_TRUE(w.txtNewPassword2->hasFocus());
    // 257 characters are one above the limit of 256. The two entries differ in case alone, so they
    // pass as the same password and the length is what stops them.
    EXPECT_FALSE(change(w, {}, QString(257, u'p'), QString(257, u'P')));
    EXPECT_TRUE(w.txtNewPassword1->hasFocus());
    // The new album has no password yet, so an old one that is filled in is wrong. The focus
    // returns to the field at fault, as after the other refusals.
    EXPECT_FALSE(change(w, QStringLiteral("not it"), QStringLiteral("abc"), QStringLiteral("ABC")));
    EXPECT_TRUE(w.txtOldPassword->hasFocus());
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    EXPECT_EQ(script.pending(), 0u);
}

TEST_F(PasswordWindowTest, SetChangeAndRemove)
{
    const QString file = openNewAlbum();
    {
        frmPassword w;
        ScriptedDialogs script;
        script.expectMessage(QString(), Dialogs::Answer::Ok);
        // The confirmation differs from the new password in case and is still accepted.
        EXPECT_TRUE(change(w, {}, QStringLiteral("FourteenChars!"), QStringLiteral("fourteenchars!")));
    }
    {
        frmPassword w;
        ScriptedDialogs script;
        script.expectMessage(QString(), Dialogs::Answer::Cancel);  // cancelling the warning keeps the old one
        EXPECT_FALSE(change(w, QStringLiteral("FOURTEENCHARS!"), QStringLiteral("other"), QStringLiteral("other")));
        EXPECT_FALSE(w.isVisible());
    }
    {
        frmPassword w;
        ScriptedDialogs none;
        // This old password is the one set in the first block, in another mix of case; that it is
        // accepted shows that the cancelled change to "other" stored nothing.
        EXPECT_TRUE(change(w, QStringLiteral("fourteenCHARS!"), {}, {}));  // removing asks nothing
        EXPECT_TRUE(none.asked().isEmpty());
    }
    CloseAlbum();
    EXPECT_TRUE(opensWith(file, {}));
}

TEST_F(PasswordWindowTest, NewPasswordOpensInAnyCaseAndTheOldOneNoLonger)
{
    const QString file = openNewAlbum();
    // The first password is set on the database directly, which leaves the window's change from
    // "first" to "second" as the one step under test.
    dbAlbum->NewPassword({}, QStringLiteral("first"));
    {
        frmPassword w;
        ScriptedDialogs script;
        script.expectMessage(QString(), Dialogs::Answer::Ok);
        EXPECT_TRUE(change(w, QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("second")));
    }
    CloseAlbum();
    EXPECT_TRUE(opensWith(file, QStringLiteral("SECOND")));
    EXPECT_FALSE(opensWith(file, QStringLiteral("first")));
}

TEST_F(PasswordWindowTest, SetPasswordWithoutAnAlbumAsksToOpenOneFirst)
{
    // With no album remembered, Form_Load has none to open, and the command meets the state it
    // must explain.
    SetLastAlbum(QString());
    frmOpenChapter main;
    ASSERT_TRUE(main.Form_Load());
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Please open an album first: the password belongs to an album."));
    main.mnuSetPassword->trigger();
    EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join(u'\n').toStdString();
    EXPECT_EQ(script.pending(), 0u);
}

TEST(AboutWindowTest, ShowsTitleVersionAndTellsWhenNoSystemToolExists)
{
    frmAbout w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("About Lumibook"));
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("Lumibook"));
    // The anchors make the pattern cover the whole text: "Version 1.2.3" matches, "Version 1.2"
    // does not.
    EXPECT_TRUE(w.lblVersion->text().contains(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+$"))));
    EXPECT_EQ(w.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    EXPECT_EQ(w.lblLicense->text(),
        QStringLiteral("Lumibook is free software under the GNU General Public License, version 3 or later."));
    EXPECT_TRUE(w.lblDisclaimer->text().isEmpty());
    const QByteArray path = qgetenv("PATH");
    // No program can be found through this folder, so the button has to fall back on its message.
    // The variable belongs to the whole process and is put back before the results are checked.
    qputenv("PATH", "/nonexistent");
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("System Information Is Unavailable At This Time"));
    QTest::mouseClick(w.cmdSysInfo, Qt::LeftButton);
    qputenv("PATH", path);
    EXPECT_TRUE(script.failures().isEmpty());
    EXPECT_EQ(script.pending(), 0u);
}

TEST(AboutWindowTest, TheIconShowsInTheAboutBoxAndOnTheMainWindow)
{
    const QIcon icon = programIcon();
    // QIcon does not enlarge a pixmap beyond what it has, so getting 256 by 256 shows that the
    // icon really offers that size.
    for (const int size : { 16, 32, 64, 256 }) {
        EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
    }
    frmAbout about;
    const QImage shown = about.picIcon->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(64, 64));
    // The point lies in the middle of the width and near the top of the 64 by 64 picture; a blank
    // pixmap would have alpha 0 there.
    EXPECT_EQ(shown.pixelColor(32, 10).alpha(), 255) << "drawn, not blank";
    frmOpenChapter main;
    EXPECT_FALSE(main.windowIcon().pixmap(32, 32).isNull());
}

TEST(AboutWindowTest, OpensModallyFromTheMenuAndClosesWithEsc)
{
    SetLastAlbum(QString());
    frmOpenChapter main;
    ASSERT_TRUE(main.Form_Load());
    main.show();
    bool seen = false;
    // The trigger below does not return while the modal box is open, so the key press is queued
    // beforehand and runs in the box's own event loop. If no about box is active by then, seen
    // stays false and the test fails.
    QTimer::singleShot(0, [&] {
        auto *about = qobject_cast<frmAbout *>(QApplication::activeModalWidget());
        seen = about != nullptr;
        if (about) {
            QTest::keyClick(about, Qt::Key_Escape);
        }
    });
    main.mnuAbout->trigger();
    EXPECT_TRUE(seen);
}

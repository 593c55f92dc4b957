/*
 * Checks the platform layer: finding the volume of a path, random numbers, stored settings, window
 * units, the help window and the bounded input box. The volume lookup runs against a made-up set
 * of volumes, while a second test questions the volumes of the running machine and so asserts only
 * what holds on any of them. The input test drives a real modal dialog from a timer.
 */
#include "TestSupport.h"

#include "platform/HelpWindow.h"
#include "platform/QtDialogs.h"
#include "platform/Random.h"
#include "platform/UserSettings.h"
#include "platform/Volumes.h"
#include "platform/WindowScale.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace GeneralModule;


TEST(Platform, DriveOfGivesTheVolumeThatHoldsThePath)
{
    TestVolumes fake({"/", "/media/cdrom", "/media/cdrom2", "/home"}, QStringLiteral("/media/cdrom"));
    struct Case {
        const char *path, *drive;
    };
    // The longest volume that matches whole path components wins, not the longest text prefix:
    // /media/cdromx begins with the letters of /media/cdrom yet belongs to "/". A volume's own
    // root belongs to itself.
    for (const Case &c : {Case{"/media/cdrom/photos/a.jpg", "/media/cdrom"}, Case{"/media/cdrom2/a.jpg", "/media/cdrom2"},
                          Case{"/media/cdromx/a.jpg", "/"}, Case{"/home/ann/a.jpg", "/home"}, Case{"/tmp/a.jpg", "/"},
                          Case{"/media/cdrom", "/media/cdrom"}}) {
        EXPECT_EQ(DriveOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.drive)) << c.path;
    }
    // A relative path lies on no volume that could be named.
    EXPECT_THROW(DriveOf(QStringLiteral("a.jpg")), PathError);
}

TEST(Platform, TheSystemsFixedVolumesAreNoCdRom)
{
    const Volumes &system = volumes();
    const QStringList removable = system.removableRoots();
    EXPECT_FALSE(removable.contains(QStringLiteral("/"))) << "the root volume of a running system is fixed";
    // On a machine without removable volumes the loop does nothing, and the optical root must be
    // empty.
    for (const QString &root : removable) {
        EXPECT_TRUE(system.roots().contains(root)) << root.toStdString();
    }
    EXPECT_EQ(system.opticalRoot(), removable.isEmpty() ? QString() : removable.first());
}

TEST(Platform, RandomFractionsStayBelowOne)
{
    seedRandom(7);
    // The extremes start at the opposite ends, so the first draw replaces both.
    double low = 1;
    double high = 0;
    for (int i = 0; i < 100000; ++i) {
        const double r = Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = qMin(low, r);
        high = qMax(high, r);
    }
    // With 100000 even draws, the chance that none falls below 0.001 is about e to the power -100,
    // and the fixed seed makes the outcome repeatable.
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
    seedRandom(7);
    const double first = Rnd();
    seedRandom(7);
    EXPECT_EQ(Rnd(), first);
}

TEST(Platform, UserSettingsLiveInTheProgramsIniFile)
{
    SaveUserSetting(QStringLiteral("User"), QStringLiteral("LastDBOpened"), QStringLiteral("/albums/Family's.alb"));
    EXPECT_EQ(GetUserSetting(QStringLiteral("User"), QStringLiteral("LastDBOpened")), QStringLiteral("/albums/Family's.alb"));
    EXPECT_EQ(GetUserSetting(QStringLiteral("User"), QStringLiteral("Absent")), QString());
    EXPECT_EQ(userSettingsFile(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/OrvLumibook/OrvLumibook.conf"));
    // Reads the file itself, so a value held only in memory would not pass.
    QFile file(userSettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[User]")));
    EXPECT_TRUE(text.contains(QStringLiteral("LastDBOpened=")));
}

TEST(Platform, WindowScaleConvertsUnitsBothWays)
{
    const WindowScale scale(QSize(800, 600));
    // Units are hundredths of the window: 10 and 25 of 800 pixels are 80 and 200, and 50 of 600 is
    // 300. The way back gives 400 / 800 = 50 and 60 / 600 = 10.
    EXPECT_EQ(scale.rect(10, 50, 25, 50), QRect(80, 300, 200, 300));
    EXPECT_DOUBLE_EQ(scale.unitsX(400), 50.0);
    EXPECT_DOUBLE_EQ(scale.unitsY(60), 10.0);
}

TEST(Platform, HelpShowsTheHelpFile)
{
    HelpWindow *help = HelpWindow::showHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Lumibook Help")));
    EXPECT_EQ(HelpWindow::showHelp(), help) << "one help window for the run";
    help->close();
}

TEST(Platform, AnInputBoxTakesNoMoreThanItsBound)
{
    QtDialogs qt;
    Dialogs &real = qt;
    // Answers the box once it is up: types past its bound, then presses OK.
    const auto answerWith = [](const QString &typed, int *maxLength) {
        // The input call blocks in the dialog's own event loop, so the answer has to be scheduled
        // before it. The timer fires every 10 ms until a box is up.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, typed, maxLength] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            timer->stop();
            // Deleted later, because this code runs inside the timer's own signal.
            timer->deleteLater();
            auto *line = box->findChild<QLineEdit *>();
            *maxLength = line->maxLength();
            // Selecting all makes the typed text replace the proposed one.
            line->selectAll();
            QTest::keyClicks(line, typed);
            box->accept();
        });
        timer->start(10);
    };
    // Five characters longer than the bound, so the plain box must drop the last five.
    const QString typed = QStringLiteral("Name ") + QString(Dialogs::inputLength, u'z');
    int maxLength = 0;
    answerWith(typed, &maxLength);
    EXPECT_EQ(real.input(QStringLiteral("Please Enter Chapter Name"), QString(400, u'p')),
              typed.left(Dialogs::inputLength));
    EXPECT_EQ(maxLength, Dialogs::inputLength);
    answerWith(typed, &maxLength);  // a password is not cut
    EXPECT_EQ(real.input(QStringLiteral("Password"), QString(), true), typed);
}

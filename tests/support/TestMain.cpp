// The main of every test program: a real QApplication on the offscreen platform, with its own settings,
// runtime, data and cache folders (the trash among them) so that test programs never share a settings file or the
// single-instance lock.
#include "platform/ProgramFolder.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen always; a run may give it a screen of its own (a high-density one, for the layouts).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QTemporaryDir home;  // outlives the single-instance lock held in a static
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8()); // its own trash and recent files
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8()); // the program it starts too
    QApplication app(argc, argv);
    GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
    static QtDialogs real;
    GeneralModule::setDefaultDialogs(&real);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "TestSupport.h"

#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>

// The album type as a desktop reads it: the system's types and ours, in a MIME database of the test's own.
// Each test runs in a program of its own, so the database below is the one Qt reads at its first use.
TEST(MimeTypeTest, AlbumsAreKnownByTheirNameAndAreSqliteFiles)
{
    QTemporaryDir data;
    ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("mime/packages"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIBOOK_SOURCE_DIR "/resources/" LUMIBOOK_APP_ID ".xml"),
        data.filePath(QStringLiteral("mime/packages/" LUMIBOOK_APP_ID ".xml"))));
    ASSERT_EQ(QProcess::execute(QStringLiteral("update-mime-database"), { data.filePath(QStringLiteral("mime")) }), 0);
    qputenv("XDG_DATA_HOME", data.path().toUtf8());

    QTemporaryDir files;
    const auto albumCopy = [&](const QString &name) {
        const QString file = files.filePath(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(LUMIBOOK_BUILD_DIR "/Album.tpl"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        return file;
    };
    const QString encrypted = albumCopy(QStringLiteral("Secret.alb"));
    Database::Open(encrypted, QString())->NewPassword(QString(), QStringLiteral("secret"));

    const QString album = QStringLiteral("application/x-lumibook-album");
    const QString sqlite = QStringLiteral("application/vnd.sqlite3");
    const std::pair<QString, QString> cases[] = {
        { albumCopy(QStringLiteral("Holidays.alb")), album },
        { encrypted, album }, // no magic to read: the name says it
        { albumCopy(QStringLiteral("Holidays.sqlite3")), sqlite },
        { albumCopy(QStringLiteral("Holidays")), sqlite }, // an SQLite file is an album by its name only
    };
    const QMimeDatabase types;
    for (const auto &[file, type] : cases) {
        EXPECT_EQ(types.mimeTypeForFile(file).name(), type) << file.toStdString();
    }
    EXPECT_TRUE(types.mimeTypeForName(album).inherits(sqlite));
    EXPECT_EQ(types.mimeTypeForName(album).comment(), QStringLiteral("Lumibook album"));
}

/*
 * Builds the Debian package from the current build tree and checks it with the tools a packager
 * would use. Both tests start alike: pack makes CPack write a .deb into a temporary folder, and
 * controlField reads single fields from that file. Later unpack extracts it into a second
 * temporary folder, where the scoped blocks inspect the program, the texts and the icons. External
 * programs are started through run, which hands back exit code and output together, so that a
 * failed check can print what the tool said.
 */
#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The code -1 cannot come from a program that ended normally, as exit codes on Linux run from 0 to
// 255. It therefore marks a run that never produced one.
struct Finished {
    int code = -1;
    QString output;
};

// Blocks until the program ends, for at most three minutes (180000 ms). An empty folder leaves the
// program in the test's own working directory.
Finished run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // readAll reads standard output only, so the error messages of a tool would be lost without
    // merging the two channels.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started, so a tool that is not
    // installed ends here too. A crash is told by its exit status, because the exit code means
    // nothing then. A program still running after the timeout is killed when process is destroyed.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit) {
        return { -1, program + QStringLiteral(" did not end: ") + QString::fromLocal8Bit(process.readAll()) };
    }
    return { process.exitCode(), QString::fromLocal8Bit(process.readAll()) };
}

// A file that cannot be opened reads as an empty text, so a missing file fails the caller's
// contains checks without a check of its own.
QString read(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QString appId = QStringLiteral(LUMIBOOK_APP_ID);

// The .deb built by CPack from this build tree, into the folder out.
void pack(const QString &out, QString *deb)
{
    // CPack looks for its configuration in the working directory, hence the build folder as the
    // last argument; -B sends the package to out instead of into the build tree.
    const Finished packed = run(QStringLiteral(LUMIBOOK_CPACK),
        { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out }, QStringLiteral(LUMIBOOK_BUILD_DIR));
    // A fatal assertion only leaves this function, and it needs a void one, which is why the path
    // comes back through deb. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go
    // on with an empty path.
    ASSERT_EQ(packed.code, 0) << packed.output.toStdString();
    const QStringList debs = QDir(out).entryList({ QStringLiteral("*.deb") }, QDir::Files);
    // The folder must be empty before the call: a second .deb in it would leave open which one to
    // test.
    ASSERT_EQ(debs.size(), 1) << packed.output.toStdString();
    *deb = QDir(out).filePath(debs.first());
}

// The package's files, as dpkg would install them under root.
void unpack(const QString &deb, const QString &root)
{
    const Finished unpacked = run(QStringLiteral("dpkg-deb"), { QStringLiteral("-x"), deb, root });
    ASSERT_EQ(unpacked.code, 0) << unpacked.output.toStdString();
}

// Asked for one field, dpkg-deb prints the bare value and a line end, which is trimmed. A failed
// call gives an empty string, which the checks on the value then report.
QString controlField(const QString &deb, const QString &field)
{
    const Finished value = run(QStringLiteral("dpkg-deb"), { QStringLiteral("-f"), deb, field });
    return value.code == 0 ? value.output.trimmed() : QString();
}

} // namespace

// The .deb unpacked into a folder as dpkg would install it.
TEST(PackageTest, TheDebianPackageInstallsEveryFileWhereTheDesktopLooksForIt)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QString deb;
    ASSERT_NO_FATAL_FAILURE(pack(out.path(), &deb));

    // dpkg-shlibdeps found the libraries the program links (the album engine is built in, on OpenSSL's
    // libcrypto); the Qt plugins it loads are named by hand.
    const QString depends = controlField(deb, QStringLiteral("Depends"));
    // Names are searched as plain substrings, so a version condition behind a name, as in "libc6
    // (>= 2.36)", does not matter.
    for (const char *library :
         { "libc6", "libqt6widgets6", "libqt6network6", "libssl3", "libheif1", "libjpeg62-turbo",
             "qt6-image-formats-plugins" }) {
        EXPECT_TRUE(depends.contains(QLatin1String(library))) << library << " missing from " << depends.toStdString();
    }
    // A dependency of this name would mean that the album engine came from a system library
    // instead of being built in.
    EXPECT_FALSE(depends.contains(QLatin1String("libsqlcipher"))) << depends.toStdString();
    EXPECT_EQ(controlField(deb, QStringLiteral("Recommends")), QStringLiteral("qt6-wayland, qt6-translations-l10n"));

    // The listing has the form of tar's long listing: each line ends with the path, written from
    // "./".
    const Finished listing = run(QStringLiteral("dpkg-deb"), { QStringLiteral("-c"), deb });
    ASSERT_EQ(listing.code, 0) << listing.output.toStdString();
    QStringList expected = { QStringLiteral("usr/bin/lumibook"), QStringLiteral("usr/libexec/lumibook/lumibook-heif"),
        QStringLiteral("usr/share/lumibook/Album.tpl"),
        QStringLiteral("usr/share/lumibook/lumibook.hlp"),
        QStringLiteral("usr/share/lumibook/sample/The Painted Year.alb"),
        QStringLiteral("usr/share/applications/%1.desktop").arg(appId),
        QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId),
        QStringLiteral("usr/share/mime/packages/%1.xml").arg(appId),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(appId),
        QStringLiteral("usr/share/man/man1/lumibook.1.gz"), QStringLiteral("usr/share/doc/lumibook/copyright"),
        QStringLiteral("usr/share/doc/lumibook/changelog.Debian.gz") };
    // Used twice: for the paths expected in the listing and, after unpacking, for the real
    // dimensions of each icon.
    const QList<int> iconSizes = { 16, 22, 24, 32, 48, 64, 128, 256, 512 };
    for (int size : iconSizes) {
        // The first arg fills both places of %1 and the second fills %2, so size 16 gives a path
        // with "16x16" in it.
        expected.append(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
    }
    const QStringList samplePictures
        = QDir(QStringLiteral(LUMIBOOK_BUILD_DIR "/sample/pictures")).entryList(QDir::Files);
    // A missing folder lists as empty, and the loop below would then add nothing to expect. The
    // lower bound keeps that from passing unnoticed.
    ASSERT_GE(samplePictures.size(), 15);
    for (const QString &picture : samplePictures) {
        expected.append(QStringLiteral("usr/share/lumibook/sample/pictures/") + picture);
    }
    for (const QString &file : std::as_const(expected)) {
        // The blank and "./" before the path and the line end behind it make this a match of the
        // whole path: "usr/bin/lumibook" is not satisfied by a longer name that begins with it.
        EXPECT_TRUE(listing.output.contains(QStringLiteral(" ./") + file + u'\n'))
            << file.toStdString() << " is not in the package";
    }

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_NO_FATAL_FAILURE(unpack(deb, root.path()));
    const QString share = root.filePath(QStringLiteral("usr/share"));

    {
        SCOPED_TRACE("the installed program finds its files and starts");
        // The data folder has to be found relative to the folder of the program, since the package
        // is unpacked under a temporary root and not under /usr.
        EXPECT_EQ(GeneralModule::programFolderFor(root.filePath(QStringLiteral("usr/bin"))),
            share + QStringLiteral("/lumibook"));
        // Starting the program also loads its shared libraries; if one is missing, the loader ends
        // it with a code other than 0.
        const Finished version
            = run(root.filePath(QStringLiteral("usr/bin/lumibook")), { QStringLiteral("--version") });
        EXPECT_EQ(version.code, 0) << version.output.toStdString();
        EXPECT_TRUE(version.output.contains(QStringLiteral("Lumibook %1.%2.%3")
                                                .arg(LUMIBOOK_VERSION_MAJOR)
                                                .arg(LUMIBOOK_VERSION_MINOR)
                                                .arg(LUMIBOOK_VERSION_PATCH)))
            << version.output.toStdString();
    }
    {
        SCOPED_TRACE("the desktop entry opens albums");
        const QString entry = share + QStringLiteral("/applications/%1.desktop").arg(appId);
        const Finished valid = run(QStringLiteral("desktop-file-validate"), { entry });
        EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
        // The validator exits with 0 when it has only warnings or hints, so its output must be
        // empty as well.
        EXPECT_TRUE(valid.output.trimmed().isEmpty()) << valid.output.toStdString();
        const QString text = read(entry);
        // The line ends on both sides make these matches of whole lines, so a longer value or
        // another key ending the same way does not count.
        EXPECT_TRUE(text.contains(QStringLiteral("\nExec=lumibook %f\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=%1\n").arg(appId)));
        EXPECT_TRUE(text.contains(QStringLiteral("\nMimeType=application/x-lumibook-album;\n")));
    }
    {
        SCOPED_TRACE("the AppStream component validates and names this version");
        const QString metainfo = share + QStringLiteral("/metainfo/%1.metainfo.xml").arg(appId);
        // With --no-net the links in the file are not fetched, and the result does not depend on a
        // connection.
        const Finished valid
            = run(QStringLiteral("appstreamcli"), { QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo });
        EXPECT_EQ(valid.code, 0) << valid.output.toStdString();
        EXPECT_TRUE(read(metainfo).contains(QStringLiteral("<project_license>GPL-3.0-or-later</project_license>")));
        // The closing quote belongs to the pattern: without it, version 1.2.3 would also be found
        // in 1.2.30.
        EXPECT_TRUE(read(metainfo).contains(QStringLiteral("<release version=\"%1.%2.%3\"")
                                                .arg(LUMIBOOK_VERSION_MAJOR)
                                                .arg(LUMIBOOK_VERSION_MINOR)
                                                .arg(LUMIBOOK_VERSION_PATCH)));
    }
    {
        SCOPED_TRACE("shared-mime-info reads the album type");
        // This generates the database files inside the unpacked mime folder from its packages
        // subfolder; the three checks below read what it wrote, so it has to run first.
        const Finished database = run(QStringLiteral("update-mime-database"), { share + QStringLiteral("/mime") });
        EXPECT_EQ(database.code, 0) << database.output.toStdString(); // it warns that the folder is not searched
        EXPECT_TRUE(read(share + QStringLiteral("/mime/subclasses"))
                        .contains(QStringLiteral("application/x-lumibook-album application/vnd.sqlite3")));
        // Lines of globs2 begin with a weight, as in "50:type:pattern", which the searched text
        // leaves out.
        EXPECT_TRUE(read(share + QStringLiteral("/mime/globs2"))
                        .contains(QStringLiteral("application/x-lumibook-album:*.alb")));
        EXPECT_TRUE(QFile::exists(share + QStringLiteral("/mime/application/x-lumibook-album.xml")));
    }
    {
        SCOPED_TRACE("every icon is a picture of its size");
        for (int size : iconSizes) {
            const QString icon = share + QStringLiteral("/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId);
            // The size comes from the picture's header without decoding it. A missing or
            // unreadable file gives an invalid size, which equals none of the expected ones.
            EXPECT_EQ(QImageReader(icon).size(), QSize(size, size)) << icon.toStdString();
        }
    }
}

// Debian's own checker; its informational tags are asked too, as the hardening tags are among them.
TEST(PackageTest, LintianFindsNoErrorOrWarningAndTheProgramIsHardened)
{
    // Without this check a missing lintian would show only after the packing, as the code -1 of
    // run.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        << "lintian is missing: scripts/install-deps installs it";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QString deb;
    ASSERT_NO_FATAL_FAILURE(pack(out.path(), &deb));

    // The exit code answers for errors and warnings only. Informational tags leave it at 0, so the
    // hardening ones have to be found in the output.
    const Finished lint = run(QStringLiteral("lintian"),
        { QStringLiteral("--info"), QStringLiteral("--display-info"), QStringLiteral("--fail-on"),
            QStringLiteral("error,warning"), deb });
    EXPECT_EQ(lint.code, 0) << lint.output.toStdString();
    // Keeps the tag lines, such as "W: package: tag", and drops the explanations that --info adds,
    // which begin with "N:".
    const QStringList tags = lint.output.split(u'\n').filter(QRegularExpression(QStringLiteral("^[EWI]: ")));
    for (const QString &tag : tags) {
        // "no-fortify-functions" is lintian's guess when every fortifiable call has a size the compiler proves
        // safe (a read into a local buffer of its own size): the macro is checked below instead.
        const bool hardening = tag.contains(QStringLiteral(" hardening-"))
            && !tag.contains(QStringLiteral(" hardening-no-fortify-functions "));
        EXPECT_FALSE(tag.startsWith(u'E') || tag.startsWith(u'W') || hardening) << tag.toStdString();
    }

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_NO_FATAL_FAILURE(unpack(deb, root.path()));
    {
        SCOPED_TRACE("the program has every hardening feature of Debian's build flags");
        // Debian 12's flags leave control-flow protection off, as in Debian's own packages. The program's
        // copies have sizes known only at run time, which _FORTIFY_SOURCE=2 cannot check, so no checked
        // function shows in the binary: the macro is seen here instead, as this test is built as the program.
        const Finished hardening = run(QStringLiteral("hardening-check"),
            { QStringLiteral("--nocfprotection"), QStringLiteral("--nofortify"),
                root.filePath(QStringLiteral("usr/bin/lumibook")) });
        // hardening-check ends with a code other than 0 when a feature it was not told to skip is
        // missing.
        EXPECT_EQ(hardening.code, 0) << hardening.output.toStdString();
#ifdef _FORTIFY_SOURCE
        EXPECT_GE(_FORTIFY_SOURCE, 2);
#else
        ADD_FAILURE() << "built without _FORTIFY_SOURCE";
#endif
    }
    {
        SCOPED_TRACE("the changelog's latest entry is this version of the package");
        // With -dc the text goes to standard output, where run collects it, and the packed file
        // stays as it is.
        const Finished changelog = run(QStringLiteral("gzip"),
            { QStringLiteral("-dc"), root.filePath(QStringLiteral("usr/share/doc/lumibook/changelog.Debian.gz")) });
        ASSERT_EQ(changelog.code, 0) << changelog.output.toStdString();
        // A Debian version is the program's version, a hyphen and the package revision, such as
        // 1.2.3-1. The newest changelog entry stands first, so the text must open with "lumibook
        // (1.2.3-1) ".
        const QString version = controlField(deb, QStringLiteral("Version"));
        EXPECT_TRUE(version.startsWith(QStringLiteral("%1.%2.%3-")
                                           .arg(LUMIBOOK_VERSION_MAJOR)
                                           .arg(LUMIBOOK_VERSION_MINOR)
                                           .arg(LUMIBOOK_VERSION_PATCH)))
            << version.toStdString();
        EXPECT_TRUE(changelog.output.startsWith(QStringLiteral("lumibook (%1) ").arg(version)))
            << changelog.output.left(200).toStdString();
    }
}

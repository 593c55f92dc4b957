/*
 * Turns the arguments of a start into a CommandLine: an album to open, or an exit code with the
 * text to print. Nothing is printed and the program is not ended here; the caller acts on the
 * answer. Mistakes go through refused(), and help and version are answered before the album is
 * looked at. What remains is at most one album, given as a path or a file URL and returned as an
 * absolute path.
 */
#include "shell/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Differs from the 0 given for help and version, so a calling script can tell a mistake from an
// answer.
constexpr int usageError = 2;

// The window system's own options, which QApplication takes out of the arguments after this reading.
void acceptWindowSystemOptions(QCommandLineParser &parser)
{
    const char *withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "geometry",
                               "qwindowgeometry", "icon", "qwindowicon", "title", "qwindowtitle", "name", "style",
                               "stylesheet", "session", "qmljsdebugger"};
    const char *flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};
    for (const char *name : withValue) {
        // The value name makes the option take the argument after it. Without it, the "xcb" of
        // "-platform xcb" would be read as the album.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// With a usage text the result is "program: why", an empty line, then the usage; without one it is
// the first line alone.
CommandLine refused(const QString &program, const QString &why, const QString &usage = {})
{
    CommandLine answer;
    answer.exitCode = usageError;
    answer.errors = program + QStringLiteral(": ") + why + u'\n' + (usage.isEmpty() ? QString() : u'\n' + usage);
    return answer;
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // By default "-platform" would be read as a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions); // as the window system's options
    parser.setApplicationDescription(QCoreApplication::translate("CommandLine",
        "Turns your pictures into an illustrated story.\nSee the manual page for the files and the environment it "
        "uses: man lumibook"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QCoreApplication::translate("CommandLine", "Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("album"),
        QCoreApplication::translate("CommandLine",
            "The album to open (.alb) instead of the one opened last; a running Lumibook is asked to open it."),
        QCoreApplication::translate("CommandLine", "[album]"));
    acceptWindowSystemOptions(parser);

    const QString program = arguments.isEmpty() ? QStringLiteral("lumibook") : QFileInfo(arguments.first()).fileName();
    // parse() only reports a mistake, where process() would print it and end the program itself.
    if (!parser.parse(arguments)) {
        return refused(program, parser.errorText(), parser.helpText());
    }
    CommandLine answer;
    // Help wins when both are given, and either one wins over an album, even over too many of
    // them.
    if (parser.isSet(help) || parser.isSet(version)) {
        answer.exitCode = 0;
        answer.output = parser.isSet(help) ? parser.helpText()
                                           : QCoreApplication::applicationName() + u' '
                + QCoreApplication::applicationVersion() + u'\n';
        return answer;
    }
    const QStringList albums = parser.positionalArguments();
    if (albums.size() > 1) {
        return refused(program, QCoreApplication::translate("CommandLine", "one album at a time, please (%1 were given).").arg(albums.size()),
                       parser.helpText());
    }
    // Neither an album nor an exit code is set: an ordinary start.
    if (albums.isEmpty()) {
        return answer;
    }
    QString path = albums.first();
    // Asks for "://" after the scheme, so a plain name that merely contains a colon stays a path.
    static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (url.match(path).hasMatch() && !QFileInfo::exists(path)) {
        const QUrl address(path);
        if (!address.isLocalFile()) {
            return refused(program,
                QCoreApplication::translate("CommandLine",
                    "%1 is not a file on this computer; Lumibook opens albums from its folders only, so save the "
                    "album in one first.")
                    .arg(path));
        }
        path = address.toLocalFile();
    }
    // A full path: start-up makes another folder the current one, and a running instance that takes the
    // album over has a current folder of its own.
    const QFileInfo file(path);
    // Only folders are turned down. A path where nothing exists passes, so whoever opens the album
    // has to deal with a missing file.
    if (file.isDir()) {
        return refused(program,
            QCoreApplication::translate("CommandLine", "%1 is a folder; give the album file (.alb) to open.")
                .arg(file.absoluteFilePath()));
    }
    // Made from the folder current now: "trip.alb" given in /home/me becomes "/home/me/trip.alb".
    answer.album = file.absoluteFilePath();
    return answer;
}

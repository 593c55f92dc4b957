#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the arguments of a start ask for. Read before any window system is reached, so that --help,
// --version and a mistake are answered on any terminal.
struct CommandLine {
    QString album; // the album to open, as a full path; empty: the album opened last
    // Set when the program ends at once with this code, having written `output` to the standard output
    // and `errors` to the standard error.
    std::optional<int> exitCode;
    QString output;
    QString errors;
};

// `arguments` as QCoreApplication::arguments() gives them, the program first. Needs the application object
// for the program's name and version.
CommandLine readCommandLine(const QStringList &arguments);

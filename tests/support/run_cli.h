#pragma once
// Runs strivon-cli as a process, as a user or a script would.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// The path of the built strivon-cli.
QString CliPath();

// Runs strivon-cli with the arguments, in the test's own data and
// configuration folders; fails the test when the process does not end
// within the time limit.
CliResult RunCli(const QStringList& args, int timeoutMs = 60000,
                 const QProcessEnvironment& extra = {});

/*
 * Starts the built strivon-cli with the system environment plus the extra variables and waits up
 * to timeoutMs. It then collects the exit code and both output streams, and marks the test failed
 * when the process does not start or end in time.
 */
#include "support/run_cli.h"

#include <QProcess>
#include <gtest/gtest.h>

QString CliPath() { return QStringLiteral(STRIVON_BINARY_DIR "/cli/strivon-cli"); }

CliResult RunCli(const QStringList& args, int timeoutMs, const QProcessEnvironment& extra) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    process.setProcessEnvironment(env);
    process.start(CliPath(), args);
    CliResult result;
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "strivon-cli did not start";
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "strivon-cli did not end in time";
    }
    // A crashed or killed run reports -1 rather than an exit code, so a timeout never passes as 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

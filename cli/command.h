#pragma once
// strivon-cli's commands. Each command lives in its own cmd_<name>.cpp and
// registers itself with a static CommandRegistration.
//
// Exit codes: 0 success, 1 failure (the program's message on standard error),
// 2 wrong call (usage on standard error).
#include <QStringList>

struct Command {
    QString name;
    QString usage; // one line per form, without the program name
    int (*run)(const QStringList& args);
    bool gui = false; // draws pictures: runs with a (window-less) graphical application
};

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const QList<Command>& Commands();

// Exit code of a wrong call: prints the command's usage on standard error.
int UsageError(const QString& commandName, const QString& problem = {});

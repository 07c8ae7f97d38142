#pragma once
// strivon-cli's commands. Each command lives in its own cmd_<name>.cpp and
// registers itself with a static CommandRegistration.
//
// Exit codes: 0 success, 1 failure (the program's message on standard error),
// 2 wrong call (usage on standard error). "strivon-cli COMMAND --help" prints
// the command's usage and exits 0 without the command being run.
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

// Answers a call for help from the registered usages, for every command
// alike: "--help" or "-h" alone prints them all, after a command that
// command's; exit code 0, on standard output. "--manuel MODELE SORTIE" writes
// the manual page from its model, with the usages put in (done at build time).
// Returns -1 when the arguments ask for neither.
int RepondreAide(const QStringList& args);

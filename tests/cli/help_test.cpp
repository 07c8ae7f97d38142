// strivon-cli --help, COMMAND --help and the manual page: every registered
// command answers, from the one usage text it registers.
#include "support/qt_print.h"
#include "support/run_cli.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// The usage lines of the general help, "strivon-cli NAME ...", by command.
QMap<QString, QStringList> usagesParCommande(const QString& help) {
    QMap<QString, QStringList> usages;
    for (const QString& line : help.split('\n'))
        if (line.startsWith("  strivon-cli "))
            usages[line.section(' ', 3, 3)] += line.mid(2);
    return usages;
}

QString roff(QString text) {
    text.replace('\\', "\\e");
    text.replace('-', "\\-");
    return text;
}

TEST(CliHelp, HelpListsEveryCommandAndEachCommandAnswersItsOwn) {
    for (const char* flag : {"--help", "-h"}) {
        const CliResult all = RunCli({flag});
        EXPECT_EQ(all.exitCode, 0) << flag;
        EXPECT_EQ(all.errText(), QString());
        EXPECT_TRUE(all.outText().startsWith("Usage : strivon-cli COMMANDE [OPTIONS]\n"));
    }
    const QMap<QString, QStringList> usages = usagesParCommande(RunCli({"--help"}).outText());
    for (const char* name : {"altitude", "convert", "decode", "doctor", "list", "read", "receive",
                             "render", "store", "version"})
        EXPECT_TRUE(usages.contains(name)) << name;
    EXPECT_EQ(usages.value("store").size(), 3) << "a track file, a transfer, a folder";
    EXPECT_EQ(usages.value("receive"),
              QStringList{"strivon-cli receive [--port PÉRIPHÉRIQUE] [--waypoints] [--force500] "
                          "[--debug]"});

    for (auto it = usages.begin(); it != usages.end(); ++it) {
        // "--help" anywhere after the command, "-h" alone: the usage on standard
        // output, nothing run (receive does not look for the watch).
        // The usage on standard output, nothing run (receive does not look
        // for the watch).
        const CliResult r = RunCli({it.key(), "--help"});
        EXPECT_EQ(r.exitCode, 0) << it.key().toStdString();
        EXPECT_EQ(r.outText(), "Usage :\n  " + it.value().join("\n  ") + '\n');
        EXPECT_FALSE(r.errText().contains("Usage")) << r.errText().toStdString();
        // An unknown option stays a wrong call, with the usage on standard error.
        const CliResult wrong = RunCli({it.key(), "--inconnue"});
        EXPECT_EQ(wrong.exitCode, 2) << it.key().toStdString();
        EXPECT_EQ(wrong.outText(), QString()) << it.key().toStdString();
        EXPECT_TRUE(wrong.errText().contains("Usage :\n  " + it.value().join("\n  ") + '\n'))
            << it.key().toStdString() << wrong.errText().toStdString();
    }
    // "--help" anywhere after the command, "-h" alone (elsewhere it could be a value).
    for (const QStringList& args :
         {QStringList{"store", "--db", "x", "--help"}, QStringList{"store", "-h"}}) {
        const CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(r.outText().startsWith("Usage :\n  strivon-cli store --db NOM"));
    }
    const CliResult unknown = RunCli({"inconnue", "--help"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.errText().contains("commande inconnue : inconnue"));
}

TEST(CliHelp, TheManualPageHoldsEveryUsage) {
    QFile file(STRIVON_BINARY_DIR "/desktop/strivon-cli.1");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.contains("\n.TH STRIVON\\-CLI 1 "));
    EXPECT_FALSE(page.contains('@')) << "placeholder left in the page";

    const QMap<QString, QStringList> usages = usagesParCommande(RunCli({"--help"}).outText());
    ASSERT_FALSE(usages.isEmpty());
    for (auto it = usages.begin(); it != usages.end(); ++it) {
        EXPECT_TRUE(page.contains("\n.SS " + it.key() + '\n')) << it.key().toStdString();
        for (const QString& usage : it.value()) {
            const QString line = "\\fBstrivon\\-cli\\fR " + roff(usage.mid(12)) + '\n';
            // Once in the synopsis, once under the command's own heading.
            EXPECT_EQ(page.count(line), 2) << line.toStdString();
        }
    }
}

} // namespace

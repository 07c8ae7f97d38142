// strivon-cli: the command-line companion of the program, over the same
// libraries. See README.md for the commands and their output.
#include "cli/command.h"
#include "cli/output.h"
#include "controls/demarrage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
QList<Command>& registry() {
    static QList<Command> commands;
    return commands;
}

void printUsage() {
    Err(QStringLiteral("Usage :"));
    QList<Command> sorted = registry();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& c : sorted)
        for (const QString& form : c.usage.split('\n'))
            Err("  strivon-cli " + form);
}
// Qt's own warnings (a missing XDG_RUNTIME_DIR under cron or ssh, say) are
// not the program's messages: only --debug lets them through.
void TaitQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        Err(text);
}
} // namespace

CommandRegistration::CommandRegistration(Command command) {
    registry().push_back(command);
}

const QList<Command>& Commands() {
    return registry();
}

int UsageError(const QString& commandName, const QString& problem) {
    if (!problem.isEmpty())
        Err("strivon-cli: " + problem);
    for (const Command& c : registry())
        if (c.name == commandName) {
            Err(QStringLiteral("Usage :"));
            for (const QString& form : c.usage.split('\n'))
                Err("  strivon-cli " + form);
            return 2;
        }
    printUsage();
    return 2;
}

int main(int argc, char** argv) {
    if (std::none_of(argv + 1, argv + argc,
                     [](const char* a) { return std::strcmp(a, "--debug") == 0; }))
        qInstallMessageHandler(TaitQt);
    bool gui = false;
    for (const Command& c : registry())
        gui = gui || (argc > 1 && c.gui && c.name == QLatin1String(argv[1]));
    if (gui)
        qputenv("QT_QPA_PLATFORM", "offscreen"); // drawing needs no display
    const std::unique_ptr<QCoreApplication> app =
        gui ? std::make_unique<QGuiApplication>(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("strivon"));
    // The program's French conventions (dates, months, decimals), and Tahoma
    // for the commands that draw.
    PreparerApplication();
    QStringList args = app->arguments().mid(1);
    if (const int aide = RepondreAide(args); aide >= 0)
        return aide;
    if (args.isEmpty()) {
        printUsage();
        return 2;
    }
    const QString name = args.takeFirst();
    for (const Command& c : registry())
        if (c.name == name)
            return c.run(args);
    Err("strivon-cli: commande inconnue : " + name);
    printUsage();
    return 2;
}

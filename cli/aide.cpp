// strivon-cli --help, COMMAND --help, and the manual page, all from the
// usages the commands register: one text for each command's usage.
#include "cli/command.h"
#include "cli/output.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

// Returns a copy of the registered commands sorted by name, so the general help and the manual
// list them in QString order, whatever order the commands registered in.
QList<Command> parNom() {
    QList<Command> sorted = Commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return sorted;
}

// Linear search by exact, case-sensitive name; the first match wins, and null means the word names
// no command.
const Command* trouver(const QString& name) {
    for (const Command& c : Commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// A usage may hold several forms separated by newlines (altitude has two); each form gets its own
// line with the program's name in front.
void afficherUsage(const Command& c) {
    for (const QString& form : c.usage.split('\n'))
        Out("  strivon-cli " + form);
}

// The general help always succeeds and returns exit code 0.
int aideGenerale() {
    Out(QStringLiteral("Usage : strivon-cli COMMANDE [OPTIONS]"));
    Out(QString());
    Out(QStringLiteral("Commandes :"));
    for (const Command& c : parNom())
        afficherUsage(c);
    Out(QString());
    Out(QStringLiteral("Codes de sortie : 0 succès, 1 échec (le message sur la sortie d'erreur), "
                       "2 appel incorrect, 3 réception incomplète (receive)."));
    Out(QStringLiteral("« strivon-cli COMMANDE --help » donne l'usage d'une commande, "
                       "« man strivon-cli » le détail."));
    return 0;
}

int aideCommande(const Command& c) {
    Out(QStringLiteral("Usage :"));
    afficherUsage(c);
    return 0;
}

// A text as roff shows it literally: backslashes and hyphens escaped.
QString roff(QString text) {
    // Backslashes must be escaped before hyphens, otherwise the backslash added by "\-" would be
    // doubled again: "a-b\c" becomes "a\-b\ec".
    text.replace('\\', QLatin1String("\\e"));
    text.replace('-', QLatin1String("\\-"));
    return text;
}

// No-fill mode keeps each usage form on its own line. The block ends on ".fi" without a newline
// because the page lines are later joined with '\n'.
QString blocUsage(const Command& c) {
    QString bloc = QStringLiteral(".nf\n");
    for (const QString& form : c.usage.split('\n'))
        bloc += QStringLiteral("\\fBstrivon\\-cli\\fR ") + roff(form) + '\n';
    return bloc + QStringLiteral(".fi");
}

// The model's lines "@SYNOPSIS@", "@USAGE name@" and "@AUTRES@" become the
// usages of all commands, of one command, and of those the model does not
// describe (a section each).
int ecrireManuel(const QString& modele, const QString& sortie) {
    QFile in(modele);
    if (!in.open(QIODevice::ReadOnly)) {
        Err("strivon-cli: modèle du manuel illisible : " + modele);
        return 1;
    }
    // The model is read in two passes: the first gathers every name given by an @USAGE line, so an
    // @AUTRES@ placed anywhere, even before those lines, already knows which commands to leave
    // out.
    const QStringList lignes = QString::fromUtf8(in.readAll()).split('\n');
    // Only a whole line "@USAGE name@" with a name free of spaces matches; any other line is
    // copied as written.
    static const QRegularExpression usageLine(QStringLiteral("^@USAGE (\\S+)@$"));
    QStringList decrites;
    for (const QString& ligne : lignes)
        if (const auto m = usageLine.match(ligne); m.hasMatch())
            decrites += m.captured(1);

    QStringList page;
    for (const QString& ligne : lignes) {
        if (ligne == QLatin1String("@SYNOPSIS@")) {
            for (const Command& c : parNom())
                page += blocUsage(c);
        } else if (ligne == QLatin1String("@AUTRES@")) {
            for (const Command& c : parNom())
                if (!decrites.contains(c.name))
                    page += QStringLiteral(".SS ") + c.name + '\n' + blocUsage(c);
        } else if (const auto m = usageLine.match(ligne); m.hasMatch()) {
            // A name that no command registered stops the whole manual, and no output file is
            // written.
            const Command* c = trouver(m.captured(1));
            if (!c) {
                Err("strivon-cli: le manuel décrit une commande inconnue : " + m.captured(1));
                return 1;
            }
            page += blocUsage(*c);
        } else {
            // Model lines are copied without roff escaping, since the model is already written in
            // roff.
            page += ligne;
        }
    }
    // QSaveFile writes to a temporary file and replaces the output only on commit, so a failed
    // write leaves any earlier manual untouched.
    QSaveFile out(sortie);
    if (!out.open(QIODevice::WriteOnly) || out.write(page.join('\n').toUtf8()) < 0 ||
        !out.commit()) {
        Err("strivon-cli: impossible d'écrire le manuel : " + sortie);
        return 1;
    }
    return 0;
}

bool demandeAide(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

} // namespace

// Returns -1 when the words are neither a help request nor "--manuel", including when there are no
// words; otherwise it returns the exit code of the help or of the manual.
int RepondreAide(const QStringList& args) {
    if (args.isEmpty())
        return -1;
    // "--help" or "-h" counts as general help only when it is the sole word; "--help x" is looked
    // up as a command named "--help" and gives -1.
    if (args.size() == 1 && demandeAide(args[0]))
        return aideGenerale();
    if (args[0] == QLatin1String("--manuel"))
        return args.size() == 3 ? ecrireManuel(args[1], args[2]) : UsageError(QString());
    const Command* c = trouver(args[0]);
    if (!c)
        return -1;
    // "--help" anywhere after the command; "-h" alone (it could be a value).
    if (args.mid(1).contains(QLatin1String("--help")) ||
        (args.size() == 2 && args[1] == QLatin1String("-h")))
        return aideCommande(*c);
    return -1;
}

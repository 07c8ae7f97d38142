/*
 * Builds the French report text of a failed Status and shows it. The two factories fill only the
 * fields that their kind of failure uses. TexteStatut picks the text by kind. For a run-time error
 * it looks the ERR- number up in kRapports to choose the layout and the words that name the
 * routine. Signale passes the text of any failure to the messages as critical, while a success
 * gives empty text and no message.
 */
#include "common/status.h"

namespace {
// The report of each routine that returns a run-time error: its layout,
// the code as the layout writes it, and the words naming the routine.
struct Rapport {
    const char* err;
    // Selects the builder: 'A' and 'B' pass the code, and any other value uses MessageErreurC,
    // which takes no code.
    char layout;
    const char* code;
    const char* words;
};

// Every entry here uses layout A, with a code equal to its key.
const Rapport kRapports[] = {
    {"ERR-001.108", 'A', "ERR-001.108", " dans la fonction DecodeBuf de la Feuille frmMain (ligne "},
    {"ERR-001.138", 'A', "ERR-001.138",
     " dans la fonction DecodeBuf500 de la Feuille frmMain (ligne "},
    {"ERR-001.125", 'A', "ERR-001.125",
     " dans la fonction DecodeWayPoints de la Feuille frmMain (ligne "},
};

QString texteExecution(const Status& s) {
    for (const Rapport& r : kRapports) {
        // The match is an exact string comparison, and the first matching entry wins.
        if (s.err != QLatin1String(r.err))
            continue;
        const QString code = QString::fromUtf8(r.code), words = QString::fromUtf8(r.words);
        switch (r.layout) {
        case 'A':
            return MessageErreurA(code, s.systeme, words, s.line);
        case 'B':
            return MessageErreurB(code, s.systeme, words, s.line);
        default:
            return MessageErreurC(s.systeme, words, s.line);
        }
    }
    // A routine missing from the table still says what failed.
    return MessageErreurA(s.err, s.systeme, QStringLiteral(" (ligne "), s.line);
}
} // namespace

Status Status::Execution(QString err, const RuntimeError& e, int line, QString suite) {
    Status s;
    s.code = Code::Execution;
    s.err = std::move(err);
    s.systeme = e;
    s.line = line;
    s.suite = std::move(suite);
    return s;
}

Status Status::Section(QString err, int count, QString section, QString suite) {
    Status s;
    s.code = Code::Section;
    s.err = std::move(err);
    s.count = count;
    s.section = std::move(section);
    s.suite = std::move(suite);
    return s;
}

QString TexteStatut(const Status& s) {
    switch (s.code) {
    case Status::Code::Ok:
        return {};
    case Status::Code::Execution:
        // suite goes after the whole report, whichever layout built it.
        return texteExecution(s) + s.suite;
    case Status::Code::Section:
        // For example, err "ERR-001.125", count 3 and section "X" give "ERR-001.125 Erreur de
        // décodage :\r\nPerformance : 3\r\nSection : X", followed by suite.
        return s.err + " Erreur de décodage :\r\nPerformance : " + QString::number(s.count) +
               "\r\nSection : " + s.section + s.suite;
    }
    // Every named kind returns inside the switch, so only a code outside the enum reaches this
    // line.
    return {};
}

void Signale(Messages& messages, const Status& status) {
    if (!status.ok())
        messages.critical(TexteStatut(status));
}

#pragma once
// What a routine below the windows returns instead of showing a message.
//
// A failure carries what the program's text is built from: its kind, the
// ERR- number, the decoding section and record count, the statement line
// and the run-time error caught by the routine's trap. The windows and the
// command-line tool turn it into the text (TexteStatut) and show it
// (Signale); the routine itself shows nothing.
#include "common/messages.h"
#include "common/runtime_error.h"

#include <QString>

struct Status {
    enum class Code {
        Ok,
        Execution, // a run-time error caught by the routine's trap (layouts A, B, C)
        Section,   // a decoding section that does not read ("Erreur de décodage")
    };

    Code code = Code::Ok;
    QString err;          // "ERR-001.108": names the routine and its report
    QString section;      // Section: the section that failed
    int count = 0;        // Section: the records started before it
    int line = 0;         // Execution: the last numbered statement reached
    RuntimeError systeme{0, {}}; // Execution: the error caught
    QString suite;        // what the report adds after its text (the debug file)

    bool ok() const { return code == Code::Ok; }
    explicit operator bool() const { return ok(); }

    static Status Succes() { return {}; }
    static Status Execution(QString err, const RuntimeError& e, int line, QString suite = {});
    static Status Section(QString err, int count, QString section, QString suite = {});
};

// The French text of a failure, word for word the routine's report; empty
// for a success.
QString TexteStatut(const Status& status);

// Shows a failure through messages with the icon of its kind (run-time
// errors and decoding failures: critical); nothing for a success.
void Signale(Messages& messages, const Status& status);

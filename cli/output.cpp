/*
 * Writes UTF-8 lines to standard output and standard error, and escapes text so it can sit in one
 * TAB-separated field. StderrMessages reports the program's messages and questions on standard
 * error and counts them.
 */
#include "cli/output.h"

#include <cstdio>

void Out(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

void Err(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    // Only standard error is flushed after each line, so messages appear at once while standard
    // output stays buffered.
    std::fflush(stderr);
}

QString ChampTabule(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash is doubled so each escape reads one way only: a tab becomes "\t", while a
        // real backslash followed by t becomes "\\t".
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void StderrMessages::show(Icon, const QString& text, const QString&) {
    ++m_count;
    Err(text);
}

bool StderrMessages::ask(Icon, const QString& text, const QString&) {
    ++m_count;
    // The question is answered with the fixed m_answer, without reading any input; the answer is
    // echoed as " Oui" or " Non".
    Err(text + (m_answer ? QStringLiteral(" Oui") : QStringLiteral(" Non")));
    return m_answer;
}

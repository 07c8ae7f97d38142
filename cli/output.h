#pragma once
// Text output of strivon-cli: UTF-8, "\n" line ends.
#include "common/messages.h"
#include "common/progress.h"

#include <QString>

void Out(const QString& line); // one line on standard output
void Err(const QString& line); // one line on standard error

// A text as one field of a TAB-separated line: a backslash, TAB, CR or LF
// inside it is written \\, \t, \r or \n, so that a line stays one record.
QString ChampTabule(const QString& text);

// Messages written to standard error, one per message; questions get a fixed
// answer (the command's unattended choice).
class StderrMessages : public Messages {
public:
    explicit StderrMessages(bool answer = true) : m_answer(answer) {}
    void show(Icon icon, const QString& text, const QString& title = {}) override;
    bool ask(Icon icon, const QString& text, const QString& title = {}) override;
    int count() const { return m_count; }

private:
    bool m_answer;
    int m_count = 0;
};

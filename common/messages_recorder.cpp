/*
 * Records each shown message and question in order, and answers questions from a queue of scripted
 * answers, falling back on the default answer once the queue is empty.
 */
#include "common/messages_recorder.h"

void MessagesRecorder::show(Icon icon, const QString& text, const QString& title) {
    m_entries.push_back({icon, text, title, false});
}

bool MessagesRecorder::ask(Icon icon, const QString& text, const QString& title) {
    m_entries.push_back({icon, text, title, true});
    if (m_answers.empty())
        return m_defaultAnswer;
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QString MessagesRecorder::texts() const {
    QString all;
    for (const Entry& e : m_entries)
        all += e.text + '\n';
    return all;
}

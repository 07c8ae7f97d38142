#pragma once
// A Messages that records what would have been shown and answers questions
// from a script (tests, and the command-line tool's unattended runs).
#include "common/messages.h"

#include <QList>

#include <deque>

class MessagesRecorder : public Messages {
public:
    struct Entry {
        Icon icon;
        QString text;
        QString title;
        bool question;
    };

    void show(Icon icon, const QString& text, const QString& title = {}) override;
    bool ask(Icon icon, const QString& text, const QString& title = {}) override;

    // Answers given to the next questions, in order; when none is left the
    // default answer is used.
    void answerNext(bool yes) { m_answers.push_back(yes); }
    void setDefaultAnswer(bool yes) { m_defaultAnswer = yes; }

    const QList<Entry>& entries() const { return m_entries; }
    bool empty() const { return m_entries.isEmpty(); }
    int count() const { return int(m_entries.size()); }
    const Entry& last() const { return m_entries.back(); }
    // Every text shown so far, one per line (handy in failure output).
    QString texts() const;
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
    std::deque<bool> m_answers;
    bool m_defaultAnswer = true;
};

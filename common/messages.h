#pragma once
// How routines below the windows talk to the user: message boxes with the
// text, title and icon the program gives. The program answers with real
// message boxes; tests answer with MessagesRecorder.
#include <QDebug>
#include <QString>

class Messages {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Messages() = default;

    // Shows a message with an OK button.
    virtual void show(Icon icon, const QString& text, const QString& title = {}) = 0;
    // Asks a Yes/No question; true for Yes.
    virtual bool ask(Icon icon, const QString& text, const QString& title = {}) = 0;

    void plain(const QString& text, const QString& title = {}) { show(Icon::None, text, title); }
    void information(const QString& text, const QString& title = {}) {
        show(Icon::Information, text, title);
    }
    void warning(const QString& text, const QString& title = {}) {
        show(Icon::Warning, text, title);
    }
    void critical(const QString& text, const QString& title = {}) {
        show(Icon::Critical, text, title);
    }
    bool question(const QString& text, const QString& title = {}) {
        return ask(Icon::Question, text, title);
    }
};

// The Messages of a control or client that nobody gave one to: nothing is
// shown, texts go to the log (information to the information log, the rest as
// warnings) and every question is answered No. Holding this one instead of
// none spares each caller its check.
class NullMessages : public Messages {
public:
    void show(Icon icon, const QString& text, const QString& = {}) override {
        if (icon == Icon::Information || icon == Icon::None)
            qInfo().noquote() << text;
        else
            qWarning().noquote() << text;
    }
    bool ask(Icon, const QString&, const QString& = {}) override { return false; }
};

// The program's one NullMessages.
inline Messages& AucunMessage() {
    static NullMessages aucun;
    return aucun;
}

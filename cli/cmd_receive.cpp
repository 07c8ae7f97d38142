// strivon-cli receive [--port PÉRIPHÉRIQUE] [--waypoints] [--force500] [--debug]
// Runs the exchange with the watch without a window: the wait panel's texts go
// to standard error, and on success standard output gets "model <id>" then
// the dump of what was decoded (exit code 3 when a later part of a list of
// more than 126 performances did not come: the dump holds the earlier ones).
// Ctrl-C is the wait panel's Stop: the exchange
// ends, closes the port, and the command fails.
#include "cli/command.h"
#include "cli/dump.h"
#include "cli/output.h"
#include "common/pause.h"
#include "common/progress.h"
#include "watch/watch_exchange.h"

#include <QElapsedTimer>

#include <atomic>
#include <csignal>

namespace {

// Exit code of a reception that kept only part of the watch's list.
constexpr int kReceptionIncomplete = 3;

std::atomic<bool> g_interrupted{false};

void onInterrupt(int) {
    g_interrupted = true;
}

// The wait panel as lines on standard error: each title, and the text over
// the bar at most four times a second (the last one always).
class StderrProgress : public Progress {
public:
    void setTexteAttente(const QString& text) override {
        flushInfos();
        if (text != m_title)
            Err(text);
        m_title = text;
    }
    void setTexteInfos(const QString& text) override {
        m_pending = text;
        if (!m_clock.isValid() || m_clock.elapsed() >= 250)
            flushInfos();
    }
    void setMax(int32_t value) override { m_max = value; }
    int32_t max() const override { return m_max; }
    void setButtonStyle(int) override {}
    void MAJProgressBar(int32_t value) override {
        if (value == 0)
            m_stop = false;
        if (value == -1)
            flushInfos();
        serviceEvents();
    }
    bool stopAsked() const override { return m_stop || g_interrupted; }
    void setStopAsked(bool asked) override { m_stop = asked; }

private:
    void flushInfos() {
        if (!m_pending.isEmpty() && m_pending != m_shown) {
            Err(m_pending);
            m_shown = m_pending;
        }
        m_pending.clear();
        m_clock.start();
    }

    QString m_title;
    QString m_pending;
    QString m_shown;
    QElapsedTimer m_clock;
    int32_t m_max = 0;
    bool m_stop = false;
};

int run(const QStringList& args) {
    ParametresReception parametres;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--port" && i + 1 < args.size())
            parametres.portStrivon = args[++i];
        else if (a == "--waypoints")
            parametres.wayPoints = true;
        else if (a == "--force500")
            parametres.forcage500 = true;
        else if (a == "--debug")
            parametres.debug = true;
        else
            return UsageError("receive", "argument inattendu : " + a);
    }

    // The first Ctrl-C asks to stop; a second one ends the process at once.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);

    StderrMessages messages;
    StderrProgress progress;
    ReceptionHooks hooks;
    hooks.afficherPort = [](const PortStrivon& port) { Err(port.labelText); };
    const ResultatReception result = Recevoir(parametres, messages, progress, hooks);

    using Issue = ResultatReception::Issue;
    if (g_interrupted || result.issue == Issue::Arret) {
        Err(QStringLiteral("strivon-cli: réception arrêtée, rien n'a été reçu"));
        return 1;
    }
    switch (result.issue) {
    case Issue::Performances:
        Out("model " + result.modele);
        PrintPerformances(result.tabPerf);
        // A later part of a long list failed: what came is printed, and the
        // program's message on standard error says what is missing.
        return result.nonRecuesDe > 0 ? kReceptionIncomplete : 0;
    case Issue::WayPoints:
        Out("model " + result.modele);
        for (int k = 1; k <= result.tabWPMontre.rows(); ++k)
            Out(DumpWaypoint(k, result.tabWPMontre, k));
        return 0;
    default:
        return 1; // the program's message is already on standard error
    }
}

const CommandRegistration registration(
    {"receive", "receive [--port PÉRIPHÉRIQUE] [--waypoints] [--force500] [--debug]", run});

} // namespace

// The wait panel of strivon-cli as lines on standard error.
#include "cli/progress_stderr.h"

#include "cli/output.h"
#include "common/pause.h"

#include <atomic>
#include <csignal>

namespace {
// Set by the SIGINT handler and read by stopAsked and CtrlCPresse.
std::atomic<bool> g_interrompu{false};

void surCtrlC(int) {
    g_interrompu = true;
}
} // namespace

void ArretParCtrlC() {
    struct sigaction action {};
    action.sa_handler = surCtrlC;
    // SA_RESETHAND puts back the default action after the first delivery, so a second Ctrl-C ends
    // the process.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

void ProgressStderr::setTexteAttente(const QString& text) {
    // Pending text over the bar is written before a new title, so it appears under the title it
    // belonged to.
    ecritInfos();
    if (text != m_titre)
        Err(text);
    m_titre = text;
}

void ProgressStderr::setTexteInfos(const QString& text) {
    m_enAttente = text;
    // Writes at most once every 250 ms; text arriving in between waits in m_enAttente, and only
    // the latest is kept.
    if (!m_horloge.isValid() || m_horloge.elapsed() >= 250)
        ecritInfos();
}

void ProgressStderr::MAJProgressBar(int32_t value) {
    // A bar restarting at 0 clears an earlier Stop request.
    if (value == 0)
        m_stop = false;
    if (value == -1)
        ecritInfos();
    serviceEvents();
}

bool CtrlCPresse() {
    return g_interrompu;
}

bool ProgressStderr::stopAsked() const {
    return m_stop || g_interrompu;
}

void ProgressStderr::ecritInfos() {
    // Empty text and a repeat of the line last written are skipped; the pending text is cleared
    // and the clock restarted either way.
    if (!m_enAttente.isEmpty() && m_enAttente != m_montre) {
        Err(m_enAttente);
        m_montre = m_enAttente;
    }
    m_enAttente.clear();
    m_horloge.start();
}

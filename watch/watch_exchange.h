#pragma once
// One complete exchange with the watch ("Recevoir"): find its port, identify
// the model, ask for the performances (or the stored waypoints), collect the
// answer while the wait panel shows the byte count, and decode it.
//
// The exchange needs only interfaces: a serial link, Messages, Progress, the
// settings it reads, and the window's busy state and port label. It returns
// the decoded lists; the caller replaces its own lists with them only when the
// outcome says so, so a failure or a Stop leaves the previous lists intact.
#include "common/messages.h"
#include "common/performance.h"
#include "common/progress.h"
#include "watch/port_discovery.h"
#include "watch/serial_link.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// What the exchange reads from the settings and the main window.
struct ParametresReception {
    bool wayPoints = false;  // the "WayPoints" check box: the stored waypoints instead
    bool forcage500 = false; // "Forcage500": 57 600 baud at once, taken as a 500
    QString portStrivon;     // "PortStrivon": this device, no search
    int buttonStyle = 1;     // "ButtonStyle", for the wait panel's Stop button
    bool debug = false;      // DebugStrivon: debug files and the journal "serie.log"
    QString dataFolder;      // where debug files go; empty: the data folder
};

struct ResultatReception {
    enum class Issue {
        Performances, // tabPerf holds the decoded performances (possibly none)
        WayPoints,    // tabWPMontre holds the decoded waypoints
        Echec,        // a message was shown (or the exchange was already running)
        Arret,        // the user pressed Stop
        SansReponse,  // the watch sent nothing: MessageMontreMuette() was shown
    };
    Issue issue = Issue::Echec;
    QString modele; // "strivon300", "strivon500", "strivon700" once identified
    PerformanceList tabPerf;
    // A 500/700 with more than 126 performances sends them in several
    // transfers. When a later one fails, tabPerf keeps what came before
    // (issue Performances, the user told); the performances nonRecuesDe to
    // nonRecuesA of the watch's list (from 1) are missing. 0: nothing missing.
    int nonRecuesDe = 0;
    int nonRecuesA = 0;
    WaypointTable tabWPMontre{5};
};

// The window's side of the exchange. Every member is optional.
struct ReceptionHooks {
    // frmMain::Occupe(busy, exception).
    std::function<void(bool busy, int exception)> occupe;
    // Shows the result of the port search in the label "lblPort".
    std::function<void(const PortStrivon& port)> afficherPort;
    // The port search; default: getPortStrivon over the ports present.
    std::function<PortStrivon(const QString& settingPortStrivon)> chercherPort;
    // Makes the link for one exchange; journal is the path of "serie.log" in
    // debug mode, else empty. Default: RAS.
    std::function<std::unique_ptr<SerialLink>(const QString& journal)> creerLien;
    // "Wait ms, then let the window system run once"; default: pause and
    // serviceEvents. Measuring tools wrap it.
    std::function<void(int ms)> attendre;
};

// What the user is told when the watch sent nothing at all (warning icon).
QString MessageMontreMuette();

// The exchange of the "Recevoir" button. Always leaves the port closed, the
// wait panel closed and the busy state off. A call made while an exchange is
// already running (a second press served during a wait) returns Echec at once.
ResultatReception Recevoir(const ParametresReception& parametres, Messages& messages,
                           Progress& progress, const ReceptionHooks& hooks = {});

// Opens the port and identifies the model, at 4800 then 57 600 baud. On
// success the port stays open at the speed that worked and model is set.
bool connectStrivon(SerialLink& link, QString& model, const QString& port, Messages& messages,
                    const std::function<void(int)>& attendre, const QString& dataFolder = {});

// Sends one frame and collects the immediate answer (byte-text form) after
// 500 ms. False when the frame could not be written (message shown), or when
// failIfNothing is set and nothing came.
bool EnvoiCommande(SerialLink& link, const QByteArray& frame, QByteArray& answer,
                   bool failIfNothing, Messages& messages,
                   const std::function<void(int)>& attendre);

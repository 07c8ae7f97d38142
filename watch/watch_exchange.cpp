#include "watch/watch_exchange.h"

#include "common/data_folder.h"
#include "common/pause.h"
#include "common/runtime_error.h"
#include "watch/command_frames.h"
#include "watch/decoder_support.h"
#include "watch/decoders.h"
#include "watch/ras.h"

#include <QScopeGuard>

#include <algorithm>

namespace {
constexpr int kVitesses[] = {4800, 57600};
constexpr int kVitesse500 = 57600;
constexpr int kAttenteIdentificationMs = 1000;
constexpr int kCycleMs = 500;
constexpr int kMaxBarre = 10000;
// An immediate answer (identification, list, waypoints) is a few kilobytes at
// most; a device that keeps streaming is not read beyond this many bytes, so
// the reading loops without pause always end.
constexpr qsizetype kMaxReponseImmediate = 1 << 20;

const QString kModele300 = QStringLiteral("strivon300");
const QString kModele500 = QStringLiteral("strivon500");

void attendreEtServir(int ms) {
    pause(ms);
    serviceEvents();
}

QString messageLien(const SerialLink& link) {
    return link.ErrorNumber() + ':' + link.ErrorDescription();
}

void avertirEcriture(const SerialLink& link, Messages& messages) {
    messages.warning(messageLien(link) + QStringLiteral("\r\nEcriture impossible"));
}

// Reads the input queue until it reports empty, without pausing.
void lireTout(SerialLink& link, QByteArray& answer) {
    qsizetype octets = 0;
    while (octets <= kMaxReponseImmediate && link.InBuffer() > 0) {
        const QByteArray chunk = link.ReadData();
        if (chunk.isEmpty())
            break;
        answer += chunk;
        octets += chunk.count(' ');
    }
}

// One exchange, from the port search to the closing of the port.
class Echange {
public:
    Echange(const ParametresReception& parametres, Messages& messages, Progress& progress,
            const ReceptionHooks& hooks)
        : m_parametres(parametres), m_messages(messages), m_progress(progress), m_hooks(hooks),
          m_dossier(parametres.dataFolder.isEmpty() ? DossierDonnees() : parametres.dataFolder) {
        m_attendre = hooks.attendre ? hooks.attendre : std::function<void(int)>(attendreEtServir);
    }

    void executer(ResultatReception& result);

private:
    using Issue = ResultatReception::Issue;

    void connecterEtRecevoir(ResultatReception& result, const QString& port, int& line);
    Issue recevoirWayPoints(ResultatReception& result);
    Issue recevoirPerformances(ResultatReception& result);
    Issue recevoirLot(const std::vector<QByteArray>& ids, PerformanceList& perfs);
    Issue recevoirTransfert(const QByteArray& request, const QByteArray& next, QByteArray& text);
    // Tells the user that the performances de to a of the watch's list are missing.
    void signalerNonRecues(ResultatReception& result, int de, int a, size_t recues);
    // Shows why the link went away, when it did.
    bool lienPerdu();
    DecodeEnv decodeEnv() {
        DecodeEnv env(m_progress);
        env.debug = m_parametres.debug;
        env.buttonStyle = m_parametres.buttonStyle;
        env.dataFolder = m_dossier;
        return env;
    }
    void occupe(bool busy) {
        if (m_hooks.occupe)
            m_hooks.occupe(busy, 0);
    }

    const ParametresReception& m_parametres;
    Messages& m_messages;
    Progress& m_progress;
    const ReceptionHooks& m_hooks;
    QString m_dossier;
    std::function<void(int)> m_attendre;
    std::unique_ptr<SerialLink> m_link;
    QString m_modele;
};

void Echange::executer(ResultatReception& result) {
    const PortStrivon port = m_hooks.chercherPort ? m_hooks.chercherPort(m_parametres.portStrivon)
                                                  : getPortStrivon(m_parametres.portStrivon);
    if (m_hooks.afficherPort)
        m_hooks.afficherPort(port);
    if (port.port.isEmpty()) {
        QString text = QStringLiteral("ERR-001.001 Veuillez brancher la montre GPS");
        if (!port.diagnostic.isEmpty())
            text += '\n' + port.diagnostic;
        m_messages.warning(text);
        return;
    }

    int line = 10;
    try {
        connecterEtRecevoir(result, port.port, line);
    } catch (const RuntimeError& e) {
        m_messages.critical(MessageErreurB(
            QStringLiteral("ERR-001.101 "), e,
            QStringLiteral(") dans la fonction cmdReceive_Click de la Feuille Form1 (ligne "),
            line));
        result.issue = Issue::Echec;
    }
    if (result.issue != Issue::Performances)
        result.tabPerf.clear();
    if (result.issue != Issue::WayPoints)
        result.tabWPMontre.reset(5);

    // In every case: the panel closed, the window free again, the port closed.
    m_progress.MAJProgressBar(-1);
    occupe(false);
    if (m_link)
        m_link->FermePort();
    m_link.reset();
    // A watch that never answered: said once the window is as it was before.
    if (result.issue == Issue::SansReponse)
        m_messages.warning(MessageMontreMuette());
}

void Echange::connecterEtRecevoir(ResultatReception& result, const QString& port, int& line) {
    line = 20;
    const QString journal =
        m_parametres.debug ? m_dossier + QStringLiteral("/serie.log") : QString();
    m_link = m_hooks.creerLien ? m_hooks.creerLien(journal) : std::make_unique<RAS>(journal);
    if (m_parametres.forcage500) {
        if (!m_link->ConnectPort(port, kVitesse500)) {
            m_messages.warning(messageLien(*m_link));
            return;
        }
        m_modele = kModele500;
    } else if (!connectStrivon(*m_link, m_modele, port, m_messages, m_attendre, m_dossier)) {
        return;
    }
    result.modele = m_modele;

    line = 30;
    occupe(true);
    line = 40;
    result.issue =
        m_parametres.wayPoints ? recevoirWayPoints(result) : recevoirPerformances(result);
}

Echange::Issue Echange::recevoirWayPoints(ResultatReception& result) {
    if (!m_link->WriteData(TrameWayPoints())) {
        avertirEcriture(*m_link, m_messages);
        return Issue::Echec;
    }
    m_attendre(kCycleMs);
    QByteArray text;
    lireTout(*m_link, text);
    if (lienPerdu())
        return Issue::Echec;
    WaypointTable waypoints(5);
    DecodeEnv env = decodeEnv();
    if (const Status s = DecodeWayPoints(text, m_modele, waypoints, env); !s) {
        Signale(m_messages, s);
        return Issue::Echec;
    }
    result.tabWPMontre = std::move(waypoints);
    return Issue::WayPoints;
}

// A 300 sends every performance on one request. A 500 or 700 first lists its
// performances, then sends those a request names. One request names at most
// 126 performances (its length byte 2c + 3 must fit in a byte): a longer list
// is fetched in successive requests of 126, each received and decoded in turn.
// When a request after the first fails, what came before is kept and the user
// is told which performances are missing; a Stop keeps nothing.
Echange::Issue Echange::recevoirPerformances(ResultatReception& result) {
    if (m_modele == kModele300) {
        QByteArray text;
        const Issue issue = recevoirTransfert(TrameToutesPerformances(), TrameSuivante(), text);
        if (issue != Issue::Performances)
            return issue;
        PerformanceList perfs;
        DecodeEnv env = decodeEnv();
        if (const Status s = DecodeBuf(text, perfs, env); !s) {
            Signale(m_messages, s);
            return Issue::Echec;
        }
        result.tabPerf = std::move(perfs);
        return Issue::Performances;
    }

    QByteArray liste;
    if (!EnvoiCommande(*m_link, TrameListe(), liste, true, m_messages, m_attendre)) {
        if (!m_link->PortPerdu())
            m_messages.plain(QStringLiteral("Aucune performance"));
        return Issue::Echec;
    }
    const std::vector<QByteArray> ids = IdentifiantsListe(FromByteText(liste));

    PerformanceList all;
    size_t first = 0;
    do {
        const size_t count = std::min(ids.size() - first, size_t(kMaxPerformancesParDemande));
        const std::vector<QByteArray> batch(ids.begin() + first, ids.begin() + first + count);
        PerformanceList perfs;
        const Issue issue = recevoirLot(batch, perfs);
        if (issue != Issue::Performances) {
            if (first == 0 || issue == Issue::Arret)
                return issue;
            signalerNonRecues(result, int(first) + 1, int(ids.size()), all.size());
            break;
        }
        std::move(perfs.begin(), perfs.end(), std::back_inserter(all));
        first += count;
    } while (first < ids.size());
    result.tabPerf = std::move(all);
    return Issue::Performances;
}

// One request of a 500/700: the performances it names, received and decoded.
Echange::Issue Echange::recevoirLot(const std::vector<QByteArray>& ids, PerformanceList& perfs) {
    // The watch's first answer to the request only acknowledges it.
    QByteArray accuse;
    if (!EnvoiCommande(*m_link, TrameDemandePerformances(ids), accuse, false, m_messages,
                       m_attendre))
        return Issue::Echec;
    QByteArray text;
    const Issue issue = recevoirTransfert(TrameSuivante(), TrameSuivante(), text);
    if (issue != Issue::Performances)
        return issue;
    DecodeEnv env = decodeEnv();
    const Status s = DecodeBuf500(text, perfs, env);
    Signale(m_messages, s);
    return s ? Issue::Performances : Issue::Echec;
}

void Echange::signalerNonRecues(ResultatReception& result, int de, int a, size_t recues) {
    result.nonRecuesDe = de;
    result.nonRecuesA = a;
    const QString manquantes =
        de == a ? QStringLiteral("la performance %1 n'a pas été reçue").arg(de)
                : QStringLiteral("les performances %1 à %2 n'ont pas été reçues").arg(de).arg(a);
    m_messages.warning(QStringLiteral("Réception incomplète : ") + manquantes +
                       QStringLiteral(" (%1 reçues sur %2).").arg(recues).arg(a));
}

// The reception cycle: every 500 ms what came is added to the answer; when it
// stood still for one cycle, the next frame asks for the next part, and when
// that brings nothing within 500 ms the transfer is complete.
Echange::Issue Echange::recevoirTransfert(const QByteArray& request, const QByteArray& next,
                                          QByteArray& text) {
    m_progress.setButtonStyle(m_parametres.buttonStyle);
    m_progress.setTexteAttente(QStringLiteral("Réception des informations de performance"));
    m_progress.setMax(kMaxBarre);
    m_progress.MAJProgressBar(0);
    if (!m_link->WriteData(request)) {
        avertirEcriture(*m_link, m_messages);
        return Issue::Echec;
    }
    qsizetype previous = 0;
    qsizetype octets = 0;
    for (;;) {
        m_attendre(kCycleMs);
        if (m_link->InBuffer() > 0) {
            const QByteArray chunk = m_link->ReadData();
            text += chunk;
            octets += chunk.count(' ');
        }
        m_progress.MAJProgressBar(int32_t(std::min<qsizetype>(text.size(), INT32_MAX)));
        m_progress.setTexteInfos(QStringLiteral("Données reçues : ") + QString::number(octets) +
                                 QStringLiteral(" octets"));
        if (m_progress.stopAsked())
            return Issue::Arret;
        if (lienPerdu())
            return Issue::Echec;
        if (!text.isEmpty() && text.size() == previous) {
            if (!m_link->WriteData(next)) {
                avertirEcriture(*m_link, m_messages);
                return Issue::Echec;
            }
            m_attendre(kCycleMs);
            if (m_link->InBuffer() == 0)
                return lienPerdu() ? Issue::Echec : Issue::Performances;
        }
        previous = text.size();
        if (text.isEmpty())
            return Issue::SansReponse;
    }
}

bool Echange::lienPerdu() {
    if (!m_link->PortPerdu())
        return false;
    m_messages.warning(messageLien(*m_link));
    return true;
}
} // namespace

QString MessageMontreMuette() {
    return QStringLiteral("La montre ne répond pas : vérifiez qu'elle est allumée, branchée et en "
                          "mode transfert, puis réessayez.");
}

ResultatReception Recevoir(const ParametresReception& parametres, Messages& messages,
                           Progress& progress, const ReceptionHooks& hooks) {
    // The waits serve the window's events, so a second press on "Recevoir"
    // can arrive while the port is being opened: it is ignored.
    static bool enCours = false;
    ResultatReception result;
    if (enCours)
        return result;
    enCours = true;
    const auto fin = qScopeGuard([] { enCours = false; });
    Echange(parametres, messages, progress, hooks).executer(result);
    return result;
}

bool connectStrivon(SerialLink& link, QString& model, const QString& port, Messages& messages,
                    const std::function<void(int)>& attendre, const QString& dataFolder) {
    int line = 0;
    try {
        for (const int baud : kVitesses) {
            line = 10;
            if (!link.ConnectPort(port, baud)) {
                messages.warning(messageLien(link));
                link.FermePort();
                return false;
            }
            line = 20;
            if (!link.WriteData(TrameIdentification())) {
                avertirEcriture(link, messages);
                link.FermePort();
                return false;
            }
            line = 30;
            attendre(kAttenteIdentificationMs);
            QByteArray text;
            lireTout(link, text);
            if (link.PortPerdu()) {
                messages.warning(messageLien(link));
                link.FermePort();
                return false;
            }
            line = 40;
            model = ModeleIdentifie(FromByteText(text));
            if (!model.isEmpty())
                return true;
            line = 50;
            link.FermePort();
            if (baud == kVitesses[1]) {
                messages.warning(QStringLiteral("ERR-001.135 : Type de montre non reconnu"));
                line = 60;
                EcrireFichierDebug(dataFolder.isEmpty() ? DossierDonnees() : dataFolder,
                                   QStringLiteral("bufMontre.txt"), text);
                return false;
            }
        }
    } catch (const RuntimeError& e) {
        messages.critical(MessageErreurB(
            QStringLiteral("ERR-001.134 "), e,
            QStringLiteral(") dans la fonction connectStrivon de la Feuille frmMain (ligne "),
            line));
        link.FermePort();
    }
    return false;
}

bool EnvoiCommande(SerialLink& link, const QByteArray& frame, QByteArray& answer,
                   bool failIfNothing, Messages& messages,
                   const std::function<void(int)>& attendre) {
    if (!link.WriteData(frame)) {
        avertirEcriture(link, messages);
        return false;
    }
    attendre(kCycleMs);
    qsizetype octets = 0;
    for (;;) {
        if (link.InBuffer() > 0) {
            const QByteArray chunk = link.ReadData();
            answer += chunk;
            octets += chunk.count(' ');
        }
        if (link.InBuffer() == 0 || octets > kMaxReponseImmediate)
            break;
        const QByteArray more = link.ReadData();
        if (more.isEmpty())
            return !failIfNothing;
        answer += more;
        octets += more.count(' ');
    }
    if (link.PortPerdu()) {
        messages.warning(messageLien(link));
        return false;
    }
    // A request that must bring something and brought nothing has failed.
    return !(failIfNothing && answer.isEmpty());
}

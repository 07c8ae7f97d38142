#pragma once
// The program's one HTTP client, over QNetworkAccessManager (TLS, chunked
// answers, the system's proxy, keep-alive). Each Get runs its own event loop
// on the calling thread until the answer is complete, failed or stopped, so
// the window keeps drawing and Stop stays pressable.
//
// Every request has a connection time limit, an idle time limit (no byte for
// that long ends it), an overall deadline, a cap on the body and its status
// checked (only 200 is an answer). Only http and https addresses are asked
// for; a redirect is followed only to the same scheme and host, at most
// kRedirectionsMax times.
//
// Failures carry the socket control's numbers and the program's own French
// texts (what Qt or the server says goes to the debug output only):
//   name that does not resolve           ERR-003.002  "Vérifier votre connexion internet"
//   refused, unreachable, TLS, no connection within the limit, address refused
//                                        ERR-003.004  "Connect erreur : ..."
//   request not sent (closed before any answer byte)
//                                        ERR-003.010  "send erreur : ..."
//   answer cut short, a time limit, body over the cap, redirect refused,
//   status other than 200                ERR-003.011  "recv erreur : ..."
// The number is followed by the Qt error code (or the HTTP status) in
// parentheses, as "ERR-003.004(1)", and joined to the text by ":" when shown.
#include "common/progress.h"

#include <QByteArray>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

struct OptionsHttp {
    int delaiConnexionMs = 15000;  // until the request is sent
    int delaiInactiviteMs = 20000; // between two pieces of the answer
    int delaiTotalMs = 60000;      // the whole request (a map tile)
    qint64 tailleMax = 8 * 1024 * 1024;

    // The limits of an elevation batch: 120 s in all.
    static OptionsHttp Altitude() {
        OptionsHttp o;
        o.delaiTotalMs = 120000;
        return o;
    }
};

constexpr int kRedirectionsMax = 5;

struct ReponseHttp {
    bool ok = false;
    bool arrete = false; // Stop was pressed: no message to show
    int statut = 0;
    int reessayerApresS = -1; // Retry-After of the answer, in seconds
    QByteArray corps;
    QString ErrorNumber;
    QString ErrorDescription;
    // ErrorNumber & ":" & ErrorDescription.
    QString message() const { return ErrorNumber + ':' + ErrorDescription; }
};

// Fills ErrorNumber and ErrorDescription for a Qt network error, given
// whether the request had been sent and the answer had begun (the mapping
// above), with a fixed French text for each group of errors.
void ErreurReseau(QNetworkReply::NetworkError erreur, bool envoye, bool reponseCommencee,
                  ReponseHttp& r);
// "réponse HTTP 404 (introuvable)": the status and the French words of its
// class (a few statuses have their own).
QString TexteStatutHttp(int statut);
// The seconds a Retry-After value asks to wait, as a number of seconds or as
// an HTTP date (the three forms HTTP allows), counted from maintenant; 0 for
// a date already past, -1 for a value that reads as neither.
int SecondesRetryAfter(const QByteArray& valeur, const QDateTime& maintenant);
// True for an address the client asks for: http or https, with a host.
bool AdresseHttp(const QUrl& url);
// True when a redirect from depart to cible may be followed: same scheme and
// same host.
bool RedirectionPermise(const QUrl& depart, const QUrl& cible);

class ClientHttp {
public:
    explicit ClientHttp(OptionsHttp options = {});

    // GETs the address. With a progress panel (already opened by the
    // caller), shows "R / L octets" (L as 1000000 until known), moves the bar
    // and ends the request when its Stop is pressed.
    ReponseHttp Get(const QUrl& url, Progress* progress = nullptr);
    // Ends the running request (as Stop does).
    void Stop() { m_stop = true; }

    const OptionsHttp& options() const { return m_options; }
    void setOptions(const OptionsHttp& options) { m_options = options; }

    // "Strivon300/<version> (...)": names the program honestly.
    static QByteArray UserAgent();

private:
    // One request, within delaiTotalMs; a redirect answer gives its target
    // in redirection and nothing else.
    ReponseHttp echange(const QUrl& url, Progress* progress, int delaiTotalMs, QUrl& redirection);

    OptionsHttp m_options;
    QNetworkAccessManager m_nam;
    bool m_stop = false;
};

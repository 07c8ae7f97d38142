#pragma once
// The program's one HTTP client, over QNetworkAccessManager (TLS, redirects,
// chunked answers, the system's proxy, keep-alive). Each Get runs its own
// event loop on the calling thread until the answer is complete, failed or
// stopped, so the window keeps drawing and Stop stays pressable.
//
// Every request has a connection time limit, an idle time limit (no byte
// for that long ends it), a cap on the body and its status checked (only
// 200 is an answer). Failures carry the socket control's numbers and texts:
//   name that does not resolve           ERR-003.002  "Vérifier votre connexion internet"
//   refused, unreachable, TLS, no connection within the limit
//                                        ERR-003.004  "Connect erreur : ..."
//   request not sent (closed before any answer byte)
//                                        ERR-003.010  "send erreur : ..."
//   answer cut short, idle limit, body over the cap, status other than 200
//                                        ERR-003.011  "recv erreur : ..."
// The number is followed by the Qt error code in parentheses, as
// "ERR-003.004(1)", and joined to the text by ":" when shown.
#include "common/progress.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

struct OptionsHttp {
    int delaiConnexionMs = 15000;  // until the request is sent
    int delaiInactiviteMs = 20000; // between two pieces of the answer
    qint64 tailleMax = 8 * 1024 * 1024;
};

struct ReponseHttp {
    bool ok = false;
    bool arrete = false; // Stop was pressed: no message to show
    int statut = 0;
    int reessayerApresS = -1; // Retry-After of a 429 or 503 answer, in seconds
    QByteArray corps;
    QString ErrorNumber;
    QString ErrorDescription;
    // ErrorNumber & ":" & ErrorDescription.
    QString message() const { return ErrorNumber + ':' + ErrorDescription; }
};

// Fills ErrorNumber and ErrorDescription for a Qt network error, given
// whether the request had been sent and the answer had begun (the mapping
// above).
void ErreurReseau(QNetworkReply::NetworkError erreur, bool envoye, bool reponseCommencee,
                  const QString& texteQt, ReponseHttp& r);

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
    OptionsHttp m_options;
    QNetworkAccessManager m_nam;
    bool m_stop = false;
};

/*
 * Sends GET requests through QNetworkAccessManager and turns each exchange into a ReponseHttp. Get
 * loops over redirects and gives each hop only what is left of the overall deadline. echange sends
 * one request; attendReponse runs a local event loop with three timers and a body cap;
 * cibleRedirection decides whether the answer is a redirect; conclut maps how it ended, the Qt
 * error and the status to ok or an ERR-003 number and text. The Stop flag m_stop is passed by
 * reference into the running loop, which reads it every 50 ms.
 */
#include "online/client_http.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkRequest>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {
// The first reason attendReponse ended a request itself; Aucune means the reply ended on its own,
// with or without a Qt error.
enum class Cause { Aucune, DelaiConnexion, DelaiLecture, DelaiTotal, TropGros, Arret };

// For example numero("ERR-003.004", 1) gives "ERR-003.004(1)".
QString numero(const char* code, int qtCode) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(code)).arg(qtCode);
}

// A limit as the messages show it, in seconds ("0,4", "60").
QString secondes(int ms) {
    // The 'g' format with 6 significant digits drops trailing zeros: 400 ms gives 0.4 and 60000
    // gives 60, with the decimal separator of the default locale.
    return QLocale().toString(ms / 1000.0, 'g', 6);
}

// The program's words for each group of Qt network errors.
QString texteErreur(QNetworkReply::NetworkError e) {
    using R = QNetworkReply;
    // NoError and any code not listed here leave the switch and get the generic "erreur du
    // réseau".
    switch (e) {
    case R::ConnectionRefusedError:
        return QStringLiteral("connexion refusée");
    case R::RemoteHostClosedError:
        return QStringLiteral("connexion fermée par le serveur avant la fin de la réponse");
    case R::HostNotFoundError:
        return QStringLiteral("serveur introuvable");
    case R::TimeoutError:
        return QStringLiteral("délai dépassé");
    case R::OperationCanceledError:
        return QStringLiteral("requête annulée");
    case R::SslHandshakeFailedError:
        return QStringLiteral("certificat du serveur refusé");
    case R::TemporaryNetworkFailureError:
    case R::NetworkSessionFailedError:
    case R::BackgroundRequestNotAllowedError:
    case R::UnknownNetworkError:
        return QStringLiteral("réseau injoignable");
    case R::TooManyRedirectsError:
    case R::InsecureRedirectError:
        return QStringLiteral("redirection refusée");
    case R::ProxyConnectionRefusedError:
    case R::ProxyConnectionClosedError:
    case R::ProxyNotFoundError:
    case R::ProxyTimeoutError:
    case R::UnknownProxyError:
        return QStringLiteral("proxy injoignable");
    case R::ProxyAuthenticationRequiredError:
        return QStringLiteral("le proxy demande une authentification");
    case R::ProtocolUnknownError:
        return QStringLiteral("adresse refusée (http ou https seulement)");
    case R::ContentAccessDenied:
    case R::ContentOperationNotPermittedError:
    case R::AuthenticationRequiredError:
        return QStringLiteral("accès refusé par le serveur");
    case R::ContentNotFoundError:
    case R::ContentGoneError:
        return QStringLiteral("introuvable");
    case R::ContentConflictError:
    case R::ContentReSendError:
    case R::UnknownContentError:
        return QStringLiteral("réponse refusée par le serveur");
    case R::ProtocolInvalidOperationError:
    case R::ProtocolFailure:
        return QStringLiteral("réponse illisible");
    case R::InternalServerError:
    case R::OperationNotImplementedError:
    case R::ServiceUnavailableError:
    case R::UnknownServerError:
        return QStringLiteral("erreur du serveur");
    case R::NoError:
        break;
    }
    return QStringLiteral("erreur du réseau");
}

// Errors that happen while the connection is being made.
bool erreurDeConnexion(QNetworkReply::NetworkError e) {
    using R = QNetworkReply;
    // ErreurReseau uses this only while the request has not been sent, so the same error arriving
    // later is reported as a send or recv failure.
    switch (e) {
    case R::ConnectionRefusedError:
    case R::TimeoutError:
    case R::SslHandshakeFailedError:
    case R::TemporaryNetworkFailureError:
    case R::NetworkSessionFailedError:
    case R::BackgroundRequestNotAllowedError:
    case R::UnknownNetworkError:
    case R::ProxyConnectionRefusedError:
    case R::ProxyConnectionClosedError:
    case R::ProxyNotFoundError:
    case R::ProxyTimeoutError:
    case R::ProxyAuthenticationRequiredError:
    case R::UnknownProxyError:
    case R::ProtocolUnknownError:
        return true;
    default:
        return false;
    }
}

// What one request went through, for the failure to be told.
struct Deroulement {
    // Only the first cause is kept, so a later timer or Stop cannot replace why the request ended.
    Cause cause = Cause::Aucune;
    // Decides whether the delai timer firing counts as a connection or a read time limit.
    bool envoye = false;
    bool reponseCommencee = false;
};

QNetworkRequest requete(const QUrl& url) {
    QNetworkRequest req(url);
    // The manual policy makes Qt hand back the 3xx answer itself, so that Get can check the target
    // before following it.
    req.setHeader(QNetworkRequest::UserAgentHeader, ClientHttp::UserAgent());
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    return req;
}

// "R / L octets" (L as 1000000 until the length is announced) and the bar.
void montreProgres(Progress* progress, qint64 recu, qint64 annonce) {
    // Nothing is shown before the first byte; with no Content-Length, 3000 bytes read show "3000 /
    // 1000000 octets".
    if (!progress || recu <= 0)
        return;
    progress->setTexteInfos(
        QStringLiteral("%1 / %2 octets").arg(recu).arg(annonce >= 0 ? annonce : 1000000));
    // Clamped because the panel takes a 32-bit value.
    progress->MAJProgressBar(int32_t(std::min<qint64>(recu, INT32_MAX)));
}

// Runs the event loop until the answer is complete or one of the limits, a
// body over the cap or Stop (stop, or the panel's) ends it; the body read so
// far goes to corps.
Deroulement attendReponse(QNetworkReply& reply, const OptionsHttp& options, const bool& stop,
                          Progress* progress, int delaiTotalMs, QByteArray& corps) {
    QEventLoop loop;
    // One single-shot timer serves two limits: it starts with delaiConnexionMs, then is restarted
    // with delaiInactiviteMs on requestSent, on metadata and on each readyRead, so it fires only
    // after that long with no event.
    QTimer delai; // connection, then idle limit
    delai.setSingleShot(true);
    QTimer total;
    total.setSingleShot(true);
    QTimer veille; // watches Stop
    veille.setInterval(50);
    Deroulement d;
    qint64 annonce = -1;

    // Every limit and Stop goes through here: it records the cause if none is set yet and aborts
    // the reply.
    auto fin = [&](Cause c) {
        if (d.cause == Cause::Aucune)
            d.cause = c;
        reply.abort();
    };
    QObject::connect(&reply, &QNetworkReply::requestSent, &loop, [&] {
        d.envoye = true;
        delai.start(options.delaiInactiviteMs);
    });
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        d.envoye = true;
        d.reponseCommencee = true;
        delai.start(options.delaiInactiviteMs);
        const QVariant len = reply.header(QNetworkRequest::ContentLengthHeader);
        if (len.isValid()) {
            annonce = len.toLongLong();
            // An announced length over the cap ends the request before any body is read.
            if (annonce > options.tailleMax) {
                fin(Cause::TropGros);
                return;
            }
            if (progress && annonce > 0)
                progress->setMax(int32_t(std::min<qint64>(annonce, INT32_MAX)));
        }
    });
    QObject::connect(&reply, &QNetworkReply::readyRead, &loop, [&] {
        d.reponseCommencee = true;
        delai.start(options.delaiInactiviteMs);
        // Reads at most one byte more than the room left, so crossing the cap is seen without
        // taking in the surplus: 10 bytes of room reads up to 11, and an 11th byte ends the
        // request as TropGros.
        const qint64 reste = options.tailleMax - corps.size();
        corps += reply.read(std::max<qint64>(reste, 0) + 1);
        if (corps.size() > options.tailleMax) {
            fin(Cause::TropGros);
            return;
        }
        montreProgres(progress, corps.size(), annonce);
    });
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&delai, &QTimer::timeout, &loop,
                     [&] { fin(d.envoye ? Cause::DelaiLecture : Cause::DelaiConnexion); });
    QObject::connect(&total, &QTimer::timeout, &loop, [&] { fin(Cause::DelaiTotal); });
    // Polls both the client's flag, set by ClientHttp::Stop, and the panel's own Stop.
    QObject::connect(&veille, &QTimer::timeout, &loop, [&] {
        if (stop || (progress && progress->stopAsked()))
            fin(Cause::Arret);
    });
    delai.start(options.delaiConnexionMs);
    total.start(delaiTotalMs);
    veille.start();
    // The loop is skipped for a reply already finished, whose finished signal could no longer quit
    // it.
    if (!reply.isFinished())
        loop.exec();
    // Bytes still buffered when the loop ends are appended under the same cap; a request ended by
    // a limit or Stop skips this, as its body is dropped anyway.
    if (d.cause == Cause::Aucune && reply.bytesAvailable() > 0) {
        corps += reply.read(options.tailleMax - corps.size() + 1);
        if (corps.size() > options.tailleMax)
            d.cause = Cause::TropGros;
    }
    return d;
}

// The target of a redirect answer to url, or an empty address.
QUrl cibleRedirection(const QNetworkReply& reply, const QUrl& url, const Deroulement& d,
                      int statut) {
    const QVariant cible = reply.attribute(QNetworkRequest::RedirectionTargetAttribute);
    const bool redirige = d.cause == Cause::Aucune && cible.isValid() &&
                          (statut == 301 || statut == 302 || statut == 303 || statut == 307 ||
                           statut == 308);
    return redirige ? url.resolved(cible.toUrl()) : QUrl();
}

// The answer once the request is over: ok with its body for a complete 200,
// else the failure that tells why (the body dropped).
void conclut(const Deroulement& d, QNetworkReply::NetworkError erreur, const OptionsHttp& options,
             ReponseHttp& r) {
    auto echec = [&](const char* code, int nombre, const QString& texte) {
        r.ErrorNumber = numero(code, nombre);
        r.ErrorDescription = texte;
        r.corps.clear();
    };
    // All three time limits carry Qt's TimeoutError code in parentheses, whatever Qt itself
    // reported.
    const int delaiDepasse = int(QNetworkReply::TimeoutError);
    switch (d.cause) {
    // Stop leaves ErrorNumber empty and sets arrete, so callers show no message.
    case Cause::Arret:
        r.arrete = true;
        r.corps.clear();
        return;
    case Cause::DelaiConnexion:
        return echec("ERR-003.004", delaiDepasse,
                     QStringLiteral("Connect erreur : délai dépassé, pas de connexion après %1 s")
                         .arg(secondes(options.delaiConnexionMs)));
    case Cause::DelaiLecture:
        return echec(
            "ERR-003.011", delaiDepasse,
            QStringLiteral("recv erreur : délai dépassé, le serveur ne répond plus depuis %1 s")
                .arg(secondes(options.delaiInactiviteMs)));
    case Cause::DelaiTotal:
        return echec("ERR-003.011", delaiDepasse,
                     QStringLiteral("recv erreur : délai dépassé, réponse incomplète après %1 s")
                         .arg(secondes(options.delaiTotalMs)));
    case Cause::TropGros:
        return echec("ERR-003.011", int(QNetworkReply::UnknownContentError),
                     QStringLiteral("recv erreur : réponse trop grande (plus de %1 octets)")
                         .arg(options.tailleMax));
    case Cause::Aucune:
        break;
    }
    // The status is checked before the Qt error, so a 404 reads "réponse HTTP 404 (introuvable)"
    // with the status in parentheses rather than Qt's error code.
    if (r.statut != 0 && r.statut != 200)
        return echec("ERR-003.011", r.statut,
                     QStringLiteral("recv erreur : ") + TexteStatutHttp(r.statut));
    // No Qt error but no status either is still a failure, with 0 in parentheses.
    if (erreur == QNetworkReply::NoError) {
        r.ok = r.statut == 200;
        if (!r.ok)
            echec("ERR-003.011", 0, QStringLiteral("recv erreur : réponse sans statut HTTP"));
        return;
    }
    // What remains is a Qt error with status 0 or 200, classed by how far the exchange got.
    ErreurReseau(erreur, d.envoye, d.reponseCommencee, r);
    r.corps.clear();
}
} // namespace

void ErreurReseau(QNetworkReply::NetworkError erreur, bool envoye, bool reponseCommencee,
                  ReponseHttp& r) {
    // An unresolved name gets the same number and text at any stage.
    if (erreur == QNetworkReply::HostNotFoundError) {
        r.ErrorNumber = numero("ERR-003.002", int(erreur));
        r.ErrorDescription = QStringLiteral("Vérifier votre connexion internet");
        return;
    }
    const QString texte = texteErreur(erreur);
    // ConnectionRefusedError before sending gives "Connect erreur : connexion refusée";
    // RemoteHostClosedError after sending but before any answer byte gives ERR-003.010 "send
    // erreur : ...".
    if (!envoye && erreurDeConnexion(erreur)) {
        r.ErrorNumber = numero("ERR-003.004", int(erreur));
        r.ErrorDescription = QStringLiteral("Connect erreur : ") + texte;
    } else if (!reponseCommencee) {
        r.ErrorNumber = numero("ERR-003.010", int(erreur));
        r.ErrorDescription = QStringLiteral("send erreur : ") + texte;
    } else {
        r.ErrorNumber = numero("ERR-003.011", int(erreur));
        r.ErrorDescription = QStringLiteral("recv erreur : ") + texte;
    }
}

QString TexteStatutHttp(int statut) {
    QString mots;
    switch (statut) {
    case 404:
    case 410:
        mots = QStringLiteral("introuvable");
        break;
    case 401:
    case 403:
    case 407:
        mots = QStringLiteral("accès refusé");
        break;
    case 429:
        mots = QStringLiteral("trop de requêtes");
        break;
    case 503:
        mots = QStringLiteral("service indisponible");
        break;
    default:
        // Statuses without their own words take their class's: 302 "redirection non suivie", 418
        // "requête refusée", 502 "erreur du serveur", and 200 or 600 "réponse inattendue".
        if (statut >= 300 && statut < 400)
            mots = QStringLiteral("redirection non suivie");
        else if (statut >= 400 && statut < 500)
            mots = QStringLiteral("requête refusée");
        else if (statut >= 500 && statut < 600)
            mots = QStringLiteral("erreur du serveur");
        else
            mots = QStringLiteral("réponse inattendue");
    }
    return QStringLiteral("réponse HTTP %1 (%2)").arg(statut).arg(mots);
}

int SecondesRetryAfter(const QByteArray& valeur, const QDateTime& maintenant) {
    // Trims and collapses spaces, so " 120 " reads as 120 seconds.
    const QByteArray v = valeur.simplified();
    if (v.isEmpty())
        return -1;
    bool entier = false;
    const qlonglong s = v.toLongLong(&entier);
    // A negative number reads as no value (-1); a huge one is clamped to INT_MAX.
    if (entier)
        return s < 0 ? -1 : int(std::min<qlonglong>(s, INT_MAX));
    // The date forms: IMF-fixdate, the obsolete RFC 850 form and asctime's.
    const QLocale c = QLocale::c();
    const QString texte = QString::fromLatin1(v);
    QDateTime date;
    // Tried in order with the C locale so English day and month names parse whatever the user's
    // locale; the first valid form wins.
    for (const char* format : {"ddd, dd MMM yyyy hh:mm:ss 'GMT'", "dddd, dd-MMM-yy hh:mm:ss 'GMT'",
                               "ddd MMM d hh:mm:ss yyyy"}) {
        date = c.toDateTime(texte, QLatin1String(format));
        if (date.isValid())
            break;
    }
    if (!date.isValid())
        return -1;
    if (date.date().year() < 1970) // a two-digit year of this century
        date = date.addYears(100);
    // All three forms are in GMT, so the same clock time is taken as UTC before the difference is
    // computed.
    date.setTimeZone(QTimeZone::utc());
    const qint64 attente = maintenant.secsTo(date);
    // A date 90 s after maintenant gives 90; a past date gives 0.
    return int(std::clamp<qint64>(attente, 0, INT_MAX));
}

bool AdresseHttp(const QUrl& url) {
    const QString s = url.scheme();
    return url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool RedirectionPermise(const QUrl& depart, const QUrl& cible) {
    // The host is compared without letter case; port and path may differ.
    return cible.isValid() && cible.scheme() == depart.scheme() &&
           cible.host().compare(depart.host(), Qt::CaseInsensitive) == 0;
}

ClientHttp::ClientHttp(OptionsHttp options) : m_options(options) {}

QByteArray ClientHttp::UserAgent() {
    return QByteArrayLiteral("Strivon300/" STRIVON_ONLINE_VERSION
                             " (Linux desktop program for GPS training watches; Qt)");
}

ReponseHttp ClientHttp::Get(const QUrl& url, Progress* progress) {
    // Cleared so that a Stop left from an earlier request does not end this one.
    m_stop = false;
    // With Stop already pressed, nothing is sent.
    if (progress && progress->stopAsked()) {
        ReponseHttp r;
        r.arrete = true;
        return r;
    }
    // Redirects are followed here, not by Qt: Qt 6.4 sends a redirected
    // request again on every idle connection to the host.
    QElapsedTimer debut;
    debut.start();
    QUrl adresse = url;
    for (int saut = 0;; ++saut) {
        // Each hop gets the time left of delaiTotalMs, at least 1 ms: 60000 with 45000 spent
        // leaves 15000.
        const int reste = int(std::max<qint64>(m_options.delaiTotalMs - debut.elapsed(), 1));
        QUrl suivante;
        ReponseHttp r = echange(adresse, progress, reste, suivante);
        if (suivante.isEmpty())
            return r;
        // Checked against the first address, so every hop must keep the starting scheme and host;
        // saut counts the hops already followed, so once kRedirectionsMax have been followed the
        // next redirect is refused.
        if (saut >= kRedirectionsMax || !RedirectionPermise(url, suivante)) {
            r.ErrorNumber = numero("ERR-003.011", int(QNetworkReply::InsecureRedirectError));
            // Names the target's host, or the whole address when it has none.
            r.ErrorDescription =
                QStringLiteral("recv erreur : redirection refusée vers ") +
                (suivante.host().isEmpty() ? suivante.toDisplayString() : suivante.host());
            return r;
        }
        adresse = suivante;
    }
}

ReponseHttp ClientHttp::echange(const QUrl& url, Progress* progress, int delaiTotalMs,
                                QUrl& redirection) {
    ReponseHttp r;
    redirection.clear();
    if (!AdresseHttp(url)) {
        // A non-http address fails before any request, as ERR-003.004 "adresse refusée".
        ErreurReseau(QNetworkReply::ProtocolUnknownError, false, false, r);
        return r;
    }
    // The reply is read for its error, status and headers below, and only then handed to
    // deleteLater.
    QNetworkReply* reply = m_nam.get(requete(url));
    const Deroulement d = attendReponse(*reply, m_options, m_stop, progress, delaiTotalMs, r.corps);
    const QNetworkReply::NetworkError erreur = reply->error();
    r.statut = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.reessayerApresS =
        SecondesRetryAfter(reply->rawHeader("Retry-After"), QDateTime::currentDateTimeUtc());
    redirection = cibleRedirection(*reply, url, d, r.statut);
    // Failures go to the debug output with the server's reason phrase and Qt's wording; redirects
    // are not logged.
    if (redirection.isEmpty() &&
        (erreur != QNetworkReply::NoError || (r.statut != 0 && r.statut != 200)))
        qDebug().noquote()
            << "HTTP" << url.host() << r.statut
            << reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()
            << reply->errorString();
    reply->deleteLater();
    // A redirect comes back with no body and ok still false; Get follows the target.
    if (!redirection.isEmpty()) {
        r.corps.clear();
        return r;
    }
    conclut(d, erreur, m_options, r);
    return r;
}

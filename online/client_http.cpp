#include "online/client_http.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
enum class Cause { Aucune, DelaiConnexion, DelaiLecture, TropGros, Arret };

QString numero(const char* code, int qtCode) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(code)).arg(qtCode);
}
} // namespace

void ErreurReseau(QNetworkReply::NetworkError erreur, bool envoye, bool reponseCommencee,
                  const QString& texteQt, ReponseHttp& r) {
    switch (erreur) {
    case QNetworkReply::HostNotFoundError:
        r.ErrorNumber = numero("ERR-003.002", int(erreur));
        r.ErrorDescription = QStringLiteral("Vérifier votre connexion internet");
        return;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownNetworkError:
        if (!envoye) {
            r.ErrorNumber = numero("ERR-003.004", int(erreur));
            r.ErrorDescription = QStringLiteral("Connect erreur : ") + texteQt;
            return;
        }
        break;
    default:
        break;
    }
    if (!reponseCommencee) {
        r.ErrorNumber = numero("ERR-003.010", int(erreur));
        r.ErrorDescription = QStringLiteral("send erreur : ") + texteQt;
    } else {
        r.ErrorNumber = numero("ERR-003.011", int(erreur));
        r.ErrorDescription = QStringLiteral("recv erreur : ") + texteQt;
    }
}

ClientHttp::ClientHttp(OptionsHttp options) : m_options(options) {
    m_nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QByteArray ClientHttp::UserAgent() {
    return QByteArrayLiteral("Strivon300/" STRIVON_ONLINE_VERSION
                             " (Linux desktop program for GPS training watches; Qt)");
}

ReponseHttp ClientHttp::Get(const QUrl& url, Progress* progress) {
    ReponseHttp r;
    m_stop = false;
    if (progress && progress->stopAsked()) {
        r.arrete = true;
        return r;
    }
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    req.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = m_nam.get(req);

    QEventLoop loop;
    QTimer delai;
    delai.setSingleShot(true);
    QTimer veille; // watches Stop
    veille.setInterval(50);
    Cause cause = Cause::Aucune;
    bool envoye = false;
    bool reponseCommencee = false;
    qint64 annonce = -1;

    auto fin = [&](Cause c) {
        if (cause == Cause::Aucune)
            cause = c;
        reply->abort();
    };
    auto montreProgres = [&] {
        if (!progress)
            return;
        const qint64 recu = r.corps.size();
        if (recu > 0) {
            progress->setTexteInfos(
                QStringLiteral("%1 / %2 octets").arg(recu).arg(annonce >= 0 ? annonce : 1000000));
            progress->MAJProgressBar(int32_t(std::min<qint64>(recu, INT32_MAX)));
        }
    };
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, [&] {
        envoye = true;
        delai.start(m_options.delaiInactiviteMs);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        envoye = true;
        reponseCommencee = true;
        delai.start(m_options.delaiInactiviteMs);
        const QVariant len = reply->header(QNetworkRequest::ContentLengthHeader);
        if (len.isValid()) {
            annonce = len.toLongLong();
            if (annonce > m_options.tailleMax) {
                fin(Cause::TropGros);
                return;
            }
            if (progress)
                progress->setMax(int32_t(std::min<qint64>(annonce, INT32_MAX)));
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        reponseCommencee = true;
        delai.start(m_options.delaiInactiviteMs);
        const qint64 reste = m_options.tailleMax - r.corps.size();
        r.corps += reply->read(std::max<qint64>(reste, 0) + 1);
        if (r.corps.size() > m_options.tailleMax) {
            fin(Cause::TropGros);
            return;
        }
        montreProgres();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&delai, &QTimer::timeout, &loop,
                     [&] { fin(envoye ? Cause::DelaiLecture : Cause::DelaiConnexion); });
    QObject::connect(&veille, &QTimer::timeout, &loop, [&] {
        if (m_stop || (progress && progress->stopAsked()))
            fin(Cause::Arret);
    });
    delai.start(m_options.delaiConnexionMs);
    veille.start();
    if (!reply->isFinished())
        loop.exec();
    delai.stop();
    veille.stop();
    if (cause == Cause::Aucune && reply->bytesAvailable() > 0) {
        r.corps += reply->read(m_options.tailleMax - r.corps.size() + 1);
        if (r.corps.size() > m_options.tailleMax)
            cause = Cause::TropGros;
    }

    const QNetworkReply::NetworkError erreur = reply->error();
    r.statut = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString raison = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString texteQt = reply->errorString();
    bool entier = false;
    const int apres = reply->rawHeader("Retry-After").trimmed().toInt(&entier);
    if (entier && apres >= 0)
        r.reessayerApresS = apres;
    reply->deleteLater();

    switch (cause) {
    case Cause::Arret:
        r.arrete = true;
        r.corps.clear();
        return r;
    case Cause::DelaiConnexion:
        r.ErrorNumber = numero("ERR-003.004", int(QNetworkReply::TimeoutError));
        r.ErrorDescription = QStringLiteral("Connect erreur : pas de connexion après %1 s")
                                 .arg(m_options.delaiConnexionMs / 1000.0);
        r.corps.clear();
        return r;
    case Cause::DelaiLecture:
        r.ErrorNumber = numero("ERR-003.011", int(QNetworkReply::TimeoutError));
        r.ErrorDescription = QStringLiteral("recv erreur : le serveur ne répond plus depuis %1 s")
                                 .arg(m_options.delaiInactiviteMs / 1000.0);
        r.corps.clear();
        return r;
    case Cause::TropGros:
        r.ErrorNumber = numero("ERR-003.011", int(QNetworkReply::UnknownContentError));
        r.ErrorDescription =
            QStringLiteral("recv erreur : réponse de plus de %1 octets").arg(m_options.tailleMax);
        r.corps.clear();
        return r;
    case Cause::Aucune:
        break;
    }
    if (r.statut != 0 && r.statut != 200) {
        r.ErrorNumber = numero("ERR-003.011", r.statut);
        r.ErrorDescription =
            QStringLiteral("recv erreur : réponse HTTP %1 %2").arg(r.statut).arg(raison).trimmed();
        r.corps.clear();
        return r;
    }
    if (erreur == QNetworkReply::NoError) {
        r.ok = r.statut == 200;
        if (!r.ok) {
            r.ErrorNumber = numero("ERR-003.011", 0);
            r.ErrorDescription = QStringLiteral("recv erreur : réponse sans statut HTTP");
            r.corps.clear();
        }
        return r;
    }
    ErreurReseau(erreur, envoye, reponseCommencee, texteQt, r);
    r.corps.clear();
    return r;
}

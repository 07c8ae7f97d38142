/*
 * Serves fixed HTTP answers on a port chosen by the system on the loopback address, in plain TCP
 * or, with a certificate and key, in TLS. Each new socket becomes a child of the server. Its
 * incoming bytes collect in a socket property until a blank line ends a request, and repondre
 * picks the answer from the request target's path. The first path segments can be prefixes
 * (indisponible, redirige, ailleurs, vershttps, limite) that redirect or fail before the remaining
 * path is served. Prefixes that fail alternate by the one request counter, shared across all
 * connections. Tile colours, PNGs and altitudes come from static helpers, so a client can work out
 * the expected answer.
 */
#include "tools/http_test_server/serveur_http_test.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace {
// A negative length leaves out Content-Length, so the body is delimited by the connection's end.
// Example: entete(200, "OK", "image/png", 1000) gives the status line, the type, Content-Length:
// 1000 and the blank line.
QByteArray entete(int statut, const QByteArray& raison, const QByteArray& type, qint64 longueur,
                  bool fermer = false) {
    QByteArray h = "HTTP/1.1 " + QByteArray::number(statut) + ' ' + raison + "\r\n";
    h += "Content-Type: " + type + "\r\n";
    if (longueur >= 0)
        h += "Content-Length: " + QByteArray::number(longueur) + "\r\n";
    if (fermer)
        h += "Connection: close\r\n";
    return h + "\r\n";
}

QByteArray reponse(int statut, const QByteArray& raison, const QByteArray& type,
                   const QByteArray& corps) {
    return entete(statut, raison, type, corps.size()) + corps;
}

bool sud(double lat) {
    return lat < 0;
}
} // namespace

// Plain TCP server, listening from construction on.
ServeurHttpTest::ServeurHttpTest(QObject* parent)
    : QObject(parent), m_serveur(std::make_unique<QTcpServer>()) {
    ecoute();
}

// A file that cannot be opened is skipped, so the configuration then has no certificate or no key.
// The key is read as RSA in PEM.
ServeurHttpTest::ServeurHttpTest(const QString& certificat, const QString& cle, QObject* parent)
    : QObject(parent), m_tls(true) {
    auto serveur = std::make_unique<QSslServer>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QFile c(certificat), k(cle);
    if (c.open(QIODevice::ReadOnly))
        config.setLocalCertificate(QSslCertificate(c.readAll(), QSsl::Pem));
    if (k.open(QIODevice::ReadOnly))
        config.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa, QSsl::Pem));
    serveur->setSslConfiguration(config);
    m_serveur = std::move(serveur);
    ecoute();
}

void ServeurHttpTest::ecoute() {
    // Port 0 lets the system pick a free port on the loopback address.
    m_serveur->listen(QHostAddress::LocalHost, 0);
    connect(m_serveur.get(), &QTcpServer::pendingConnectionAvailable, this,
            &ServeurHttpTest::nouvelleConnexion);
}

ServeurHttpTest::~ServeurHttpTest() = default;

QRgb ServeurHttpTest::CouleurTuile(int z, int x, int y) {
    // Example: z 1, x 2, y 3 gives (74, 159, 13).
    return qRgb((x * 37) % 256, (y * 53) % 256, (z * 13) % 256);
}

QByteArray ServeurHttpTest::PngTuile(int z, int x, int y) {
    return PngUni(CouleurTuile(z, x, y));
}

QByteArray ServeurHttpTest::PngUni(QRgb colour) {
    // Always a 256 by 256 single-colour PNG.
    QImage img(256, 256, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

int ServeurHttpTest::Altitude(double lat, double lng) {
    // Example: lat 45.5, lng 6.2 gives 4556.2, rounded to 4556.
    return int(std::lround(lat * 100 + lng));
}

// Opens a port, reads its number and closes it, so the number returned has no listener unless
// something else takes it again.
quint16 ServeurHttpTest::PortFerme() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

void ServeurHttpTest::nouvelleConnexion() {
    // Takes every pending socket at once. The server parents each one so it dies with the server,
    // and each one is freed after it disconnects.
    while (QTcpSocket* s = m_serveur->nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { lire(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
}

void ServeurHttpTest::filet(QTcpSocket* s, const QByteArray& corps) {
    // The timer is a child of the socket and stops with it. The counter lives in a shared pointer
    // because the lambda is copied. One byte goes out per tick, so a tile of N bytes takes N
    // ticks.
    auto* minuterie = new QTimer(s);
    auto envoye = std::make_shared<qsizetype>(0);
    connect(minuterie, &QTimer::timeout, s, [s, minuterie, corps, envoye] {
        if (*envoye >= corps.size()) {
            minuterie->stop();
            return;
        }
        s->write(corps.mid((*envoye)++, 1));
    });
    minuterie->start(DelaiFiletMs);
}

void ServeurHttpTest::lire(QTcpSocket* s) {
    // Bytes left over from the last read are joined with the new ones, so a request split across
    // packets or several requests in one read are both handled.
    QByteArray tampon = s->property("tampon").toByteArray() + s->readAll();
    for (;;) {
        const qsizetype fin = tampon.indexOf("\r\n\r\n");
        if (fin < 0)
            break;
        const QByteArray requete = tampon.left(fin);
        tampon.remove(0, fin + 4);
        // Only the request line is used; its second word is the target, and headers and bodies are
        // ignored.
        const QList<QByteArray> mots = requete.left(requete.indexOf("\r\n")).split(' ');
        if (mots.size() >= 2)
            repondre(s, mots[1]);
    }
    s->setProperty("tampon", tampon);
}

void ServeurHttpTest::repondre(QTcpSocket* s, const QByteArray& cible) {
    // The count runs over every request on every connection, so the first request of the run is
    // number 1 and odd.
    ++m_requetes;
    m_chemins << QString::fromUtf8(cible);
    const QUrl url(QString::fromUtf8(cible));
    const QString chemin = url.path();
    const QUrlQuery query(url);
    QStringList parts = chemin.split('/', Qt::SkipEmptyParts);
    if (parts.value(0) == "indisponible") {
        // Odd counts get a 503 whose Retry-After is an HTTP date one second ahead; even counts
        // drop the prefix and serve the rest of the path.
        if (m_requetes % 2 == 1) {
            const QByteArray date = QLocale::c()
                                        .toString(QDateTime::currentDateTimeUtc().addSecs(1),
                                                  QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                                        .toLatin1();
            s->write("HTTP/1.1 503 Service Unavailable\r\nRetry-After: " + date +
                     "\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\nplus");
            return;
        }
        parts.removeFirst();
    }
    // redirige/n sends to redirige/n-1 until n is 0, then serves the rest. Example:
    // /redirige/2/tuiles/1/2/3.png takes two 302s before the tile. ailleurs keeps the path but
    // names the host localhost, and vershttps switches to https on the same port. The query is
    // carried over each time.
    if (parts.value(0) == "redirige" || parts.value(0) == "ailleurs" ||
        parts.value(0) == "vershttps") {
        const int n = parts.value(1).toInt();
        QStringList reste = parts.mid(parts.value(0) == "redirige" ? 2 : 1);
        QString cible;
        if (parts.value(0) == "ailleurs")
            cible = QStringLiteral("http://localhost:%1/").arg(port());
        else if (parts.value(0) == "vershttps")
            cible = QStringLiteral("https://127.0.0.1:%1/").arg(port());
        else if (n > 0)
            cible = base() + QStringLiteral("/redirige/%1/").arg(n - 1);
        if (!cible.isEmpty()) {
            const QByteArray location =
                (cible + reste.join('/')).toUtf8() +
                (url.hasQuery() ? "?" + url.query(QUrl::FullyEncoded).toUtf8() : QByteArray());
            s->write("HTTP/1.1 302 Found\r\nLocation: " + location +
                     "\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        parts = reste;
    }
    if (parts.value(0) == "limite") {
        // Same odd or even rule as indisponible, with a 429 and a one-second Retry-After.
        if (m_requetes % 2 == 1) {
            s->write("HTTP/1.1 429 Too Many Requests\r\nRetry-After: 1\r\n"
                     "Content-Type: text/plain\r\nContent-Length: 4\r\n\r\ntrop");
            return;
        }
        parts.removeFirst();
    }
    const QString genre = parts.value(0);

    // The tile named by the last three segments (z/x/y.png), else 0/0/0.
    int z = 0, x = 0, y = 0;
    // At least four segments are needed: the kind and then z, x and y.
    if (parts.size() >= 4) {
        z = parts[parts.size() - 3].toInt();
        x = parts[parts.size() - 2].toInt();
        y = QString(parts.back()).remove(QStringLiteral(".png")).toInt();
    }
    const QByteArray tuile = PngTuile(z, x, y);

    if (genre == "tuiles") {
        s->write(reponse(200, "OK", "image/png", tuile));
    } else if (genre == "uni") {
        // The hex colour after the kind is forced opaque, e.g. /uni/ff0000 gives a red tile.
        const QRgb couleur = 0xff000000u | parts.value(1).toUInt(nullptr, 16);
        s->write(reponse(200, "OK", "image/png", PngUni(couleur)));
    } else if (genre == "json") {
        // locations holds lat,lng pairs joined by |. Southern latitudes get a null elevation, the
        // others Altitude.
        QByteArray corps = "{\"results\": [";
        const QStringList points =
            query.queryItemValue(QStringLiteral("locations"), QUrl::FullyDecoded)
                .split('|', Qt::SkipEmptyParts);
        for (int i = 0; i < points.size(); ++i) {
            const QStringList ll = points[i].split(',');
            const double lat = ll.value(0).toDouble(), lng = ll.value(1).toDouble();
            corps += i ? ", " : "";
            corps += "{\"dataset\": \"test\", \"elevation\": " +
                     (sud(lat) ? QByteArray("null") : QByteArray::number(Altitude(lat, lng))) +
                     ", \"location\": {\"lat\": " + QByteArray::number(lat) +
                     ", \"lng\": " + QByteArray::number(lng) + "}}";
        }
        corps += "], \"status\": \"OK\"}";
        s->write(reponse(200, "OK", "application/json", corps));
    } else if (genre == "xml" || genre == "nombre") {
        const double lat = query.queryItemValue(QStringLiteral("lat")).toDouble();
        const double lng = query.queryItemValue(QStringLiteral("lng")).toDouble();
        // Southern latitudes give -9999.
        const QByteArray e = QByteArray::number(sud(lat) ? -9999 : Altitude(lat, lng));
        if (genre == "xml")
            s->write(reponse(200, "OK", "text/xml",
                             "<geonames>\n  <astergdem>" + e + "</astergdem>\n  <lat>" +
                                 QByteArray::number(lat) + "</lat>\n</geonames>\n"));
        else
            s->write(reponse(200, "OK", "text/plain", e + "\n"));
    } else if (genre == "bloque") {
        // nothing
    } else if (genre == "goutte") {
        // The header goes now, then the tile in pieces of a tenth plus one byte, each
        // DelaiGoutteMs after the one before. A 1000-byte tile goes in ten pieces of 101. The
        // QPointer skips pieces once the socket is gone.
        s->write(entete(200, "OK", "image/png", tuile.size()));
        const qsizetype piece = tuile.size() / 10 + 1;
        QPointer<QTcpSocket> p(s);
        for (int i = 0; i * piece < tuile.size(); ++i)
            QTimer::singleShot(DelaiGoutteMs * (i + 1), this, [p, tuile, i, piece] {
                if (p)
                    p->write(tuile.mid(i * piece, piece));
            });
    } else if (genre == "filet") {
        s->write(entete(200, "OK", "image/png", tuile.size()));
        filet(s, tuile);
    } else if (genre == "404") {
        s->write(reponse(404, "Not Found", "text/html", "<html><body>absent</body></html>"));
    } else if (genre == "500") {
        s->write(reponse(500, "Internal Server Error", "text/html", "<html>erreur</html>"));
    } else if (genre == "503") {
        s->write(reponse(503, "Service Unavailable", "text/html", "<html>occupé</html>"));
    } else if (genre == "html") {
        s->write(
            reponse(200, "OK", "text/html", "<!DOCTYPE html><html><body>Bienvenue</body></html>"));
    } else if (genre == "tronque") {
        // The length is that of the 60 bytes sent, so the body arrives whole but is not a full
        // PNG.
        s->write(reponse(200, "OK", "image/png", tuile.left(60)));
    } else if (genre == "coupe") {
        // Declares the full length, sends half, then closes.
        s->write(entete(200, "OK", "image/png", tuile.size()) + tuile.left(tuile.size() / 2));
        s->disconnectFromHost();
    } else if (genre == "enorme") {
        // Declares 1000 bytes but sends 4 MiB, then closes.
        s->write(entete(200, "OK", "image/png", 1000) + QByteArray(4 << 20, 'x'));
        s->disconnectFromHost();
    } else if (genre == "flot") {
        // No length and Connection: close, so only the close ends the 4 MiB body.
        s->write(entete(200, "OK", "image/png", -1, true) + QByteArray(4 << 20, 'x'));
        s->disconnectFromHost();
    } else if (genre == "ferme") {
        // A whole tile delimited only by the close.
        s->write(entete(200, "OK", "image/png", -1, true) + tuile);
        s->disconnectFromHost();
    } else if (genre == "morceaux") {
        QByteArray h = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                       "Transfer-Encoding: chunked\r\n\r\n";
        // 100-byte chunks, each preceded by its size in hex; the zero-size chunk ends the body.
        for (qsizetype i = 0; i < tuile.size(); i += 100) {
            const QByteArray m = tuile.mid(i, 100);
            h += QByteArray::number(m.size(), 16) + "\r\n" + m + "\r\n";
        }
        s->write(h + "0\r\n\r\n");
    } else {
        // Any other kind gets a plain-text 404.
        s->write(reponse(404, "Not Found", "text/plain", "inconnu"));
    }
}

#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (any free port). The first segment of
// the path chooses the answer:
//   /tuiles/{z}/{x}/{y}.png   a 256 x 256 PNG of one colour (CouleurTuile)
//   /uni/RRGGBB/{z}/{x}/{y}.png   the same, every tile of colour RRGGBB (hex)
//   /json?locations=lat,lng|...  {"results":[{"elevation":E},...]}
//   /xml?lat=..&lng=..        <geonames><astergdem>E</astergdem></geonames>
//   /nombre?lat=..&lng=..     E alone
//       E = Altitude(lat, lng); south of the equator there is no data:
//       null in JSON, -9999 in the other shapes
//   /bloque/...   accepts and never answers
//   /goutte/...   the tile in ten pieces, DelaiGoutteMs apart
//   /404/..., /500/..., /503/...  that status (no Retry-After)
//   /limite/json?...  every other request 429 "Retry-After: 1", else as /json
//   /html/...     200 with an HTML page
//   /tronque/...  200, a PNG cut after 60 bytes (length announced honestly)
//   /coupe/...    announces the whole PNG, sends half, closes
//   /enorme/...   announces 1000 bytes, sends 4 MB
//   /flot/...     4 MB without Content-Length, then closes
//   /ferme/...    the tile without Content-Length, then closes
//   /morceaux/... the tile in chunked encoding
//   /filet/...    announces the tile, then sends it one byte every DelaiFiletMs
//   /redirige/N/...  302 to /redirige/N-1/..., and at 0 answers as for ...
//   /ailleurs/... 302 to the same path on the host "localhost"
//   /vershttps/...   302 to the same path with https
//   /indisponible/...  every other request 503 with Retry-After as an HTTP
//                 date one second ahead, else as ...
// Keep-alive is honoured; every request is counted and its path kept.
// Given a certificate and its key, the server speaks TLS (https).
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <memory>

class ServeurHttpTest : public QObject {
public:
    explicit ServeurHttpTest(QObject* parent = nullptr);
    // TLS with the PEM certificate and key of these files.
    ServeurHttpTest(const QString& certificat, const QString& cle, QObject* parent = nullptr);
    ~ServeurHttpTest() override;

    quint16 port() const { return m_serveur->serverPort(); }
    QString base() const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(port());
    }
    int requetes() const { return m_requetes; }
    const QStringList& chemins() const { return m_chemins; }
    void raz() {
        m_requetes = 0;
        m_chemins.clear();
    }
    int DelaiGoutteMs = 100;
    int DelaiFiletMs = 3000;

    static QRgb CouleurTuile(int z, int x, int y);
    static QByteArray PngTuile(int z, int x, int y);
    static QByteArray PngUni(QRgb colour);
    // The elevation served for a position in degrees: round(lat x 100 + lng).
    static int Altitude(double lat, double lng);

    // A loopback port where nothing listens.
    static quint16 PortFerme();

private:
    void nouvelleConnexion();
    void lire(class QTcpSocket* s);
    void repondre(QTcpSocket* s, const QByteArray& cible);

    void ecoute();
    void filet(QTcpSocket* s, const QByteArray& corps);

    std::unique_ptr<QTcpServer> m_serveur;
    bool m_tls = false;
    int m_requetes = 0;
    QStringList m_chemins;
};

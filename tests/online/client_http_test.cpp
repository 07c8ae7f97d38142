// The HTTP client against the loopback server: answers, faults and limits.
#include "online/client_http.h"

#include "http_test_support.h"
#include "tools/http_test_server/serveur_http_test.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
struct ProgresNote : NullProgress {
    QStringList infos;
    int32_t maxVu = 0;
    void setTexteInfos(const QString& t) override { infos << t; }
    void setMax(int32_t v) override {
        maxVu = v;
        NullProgress::setMax(v);
    }
};
} // namespace

TEST(ClientHttp, ReceivesWholeAnswersWhateverTheirFraming) {
    ServeurHttpTest serveur;
    ClientHttp client(rapides());
    const QByteArray attendu = ServeurHttpTest::PngTuile(3, 4, 5);
    for (const char* genre : {"tuiles", "ferme", "morceaux", "goutte"}) {
        SCOPED_TRACE(genre);
        const ReponseHttp r = client.Get(QUrl(serveur.base() + "/" + genre + "/3/4/5.png"));
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        EXPECT_EQ(r.statut, 200);
        EXPECT_EQ(r.corps, attendu);
    }
}

TEST(ClientHttp, SendsAnHonestUserAgent) {
    const QByteArray ua = ClientHttp::UserAgent();
    EXPECT_TRUE(ua.startsWith("Strivon300/1.0.15 ("));
    EXPECT_FALSE(ua.contains("Mozilla"));
}

TEST(ClientHttp, ShowsByteCountsWithTheLengthOnceKnown) {
    ServeurHttpTest serveur;
    ClientHttp client(rapides());
    ProgresNote p;
    ASSERT_TRUE(client.Get(QUrl(serveur.base() + "/goutte/1/1/1.png"), &p).ok);
    const int n = int(ServeurHttpTest::PngTuile(1, 1, 1).size());
    EXPECT_EQ(p.maxVu, n);
    ASSERT_FALSE(p.infos.isEmpty());
    EXPECT_EQ(p.infos.back(), QStringLiteral("%1 / %1 octets").arg(n));
    // Without a length the panel shows 1000000.
    ProgresNote q;
    ASSERT_TRUE(client.Get(QUrl(serveur.base() + "/ferme/1/1/1.png"), &q).ok);
    ASSERT_FALSE(q.infos.isEmpty());
    EXPECT_EQ(q.infos.back(), QStringLiteral("%1 / 1000000 octets").arg(n));
}

TEST(ClientHttp, FaultsEndWithTheirNumberWithinTheLimits) {
    ServeurHttpTest serveur;
    ClientHttp client(rapides());
    struct Cas {
        QString url;
        QString numero;
        QString texte;
    };
    const QString b = serveur.base();
    const std::vector<Cas> cas{
        {b + "/bloque/1/1/1.png", "ERR-003.011(", "recv erreur : le serveur ne répond plus"},
        {b + "/404/1/1/1.png", "ERR-003.011(404)", "recv erreur : réponse HTTP 404 Not Found"},
        {b + "/500/1/1/1.png", "ERR-003.011(500)", "recv erreur : réponse HTTP 500"},
        {b + "/flot/1/1/1.png", "ERR-003.011(", "recv erreur : réponse de plus de 1048576 octets"},
        {b + "/coupe/1/1/1.png", "ERR-003.011(", "recv erreur : "},
        {QStringLiteral("http://127.0.0.1:%1/tuiles/1/1/1.png").arg(ServeurHttpTest::PortFerme()),
         "ERR-003.004(", "Connect erreur : "},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.url.toStdString());
        QElapsedTimer t;
        t.start();
        const ReponseHttp r = client.Get(QUrl(c.url));
        EXPECT_LT(t.elapsed(), 10000); // each limit is under a second here
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.arrete);
        EXPECT_TRUE(r.corps.isEmpty());
        EXPECT_TRUE(r.ErrorNumber.startsWith(c.numero)) << r.ErrorNumber.toStdString();
        EXPECT_TRUE(r.ErrorDescription.startsWith(c.texte)) << r.ErrorDescription.toStdString();
    }
}

TEST(ClientHttp, ABodyLongerThanAnnouncedIsCutAtTheAnnouncedLength) {
    ServeurHttpTest serveur;
    ClientHttp client(rapides());
    const ReponseHttp r = client.Get(QUrl(serveur.base() + "/enorme/1/1/1.png"));
    if (r.ok)
        EXPECT_EQ(r.corps.size(), 1000);
    else
        EXPECT_TRUE(r.ErrorNumber.startsWith("ERR-003.011"));
}

TEST(ClientHttp, StopEndsAStalledRequestWithoutMessage) {
    ServeurHttpTest serveur;
    OptionsHttp o = rapides();
    o.delaiInactiviteMs = 60000;
    ClientHttp client(o);
    NullProgress p;
    QTimer::singleShot(200, [&] { p.setStopAsked(true); });
    QElapsedTimer t;
    t.start();
    const ReponseHttp r = client.Get(QUrl(serveur.base() + "/bloque/1/1/1.png"), &p);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.arrete);
    EXPECT_TRUE(r.ErrorNumber.isEmpty());
}

TEST(ClientHttp, NetworkErrorsMapToTheSocketNumbers) {
    struct Cas {
        QNetworkReply::NetworkError erreur;
        bool envoye, commencee;
        const char* numero;
        const char* texte;
    };
    const Cas cas[] = {
        {QNetworkReply::HostNotFoundError, false, false, "ERR-003.002(3)",
         "Vérifier votre connexion internet"},
        {QNetworkReply::ConnectionRefusedError, false, false, "ERR-003.004(1)",
         "Connect erreur : x"},
        {QNetworkReply::SslHandshakeFailedError, false, false, "ERR-003.004(6)",
         "Connect erreur : x"},
        {QNetworkReply::RemoteHostClosedError, true, false, "ERR-003.010(2)", "send erreur : x"},
        {QNetworkReply::RemoteHostClosedError, true, true, "ERR-003.011(2)", "recv erreur : x"},
        {QNetworkReply::TimeoutError, true, true, "ERR-003.011(4)", "recv erreur : x"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.numero);
        ReponseHttp r;
        ErreurReseau(c.erreur, c.envoye, c.commencee, QStringLiteral("x"), r);
        EXPECT_EQ(r.ErrorNumber, c.numero);
        EXPECT_EQ(r.ErrorDescription, QString::fromUtf8(c.texte));
    }
}

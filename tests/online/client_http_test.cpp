// The HTTP client against the loopback server: answers, faults and limits.
#include "online/client_http.h"

#include "http_test_support.h"
#include "tools/http_test_server/serveur_http_test.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSslSocket>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Progress sink that keeps every info text in order and the last maximum it was given. It still
// forwards setMax to NullProgress, so the base behaviour is unchanged while the test reads what
// the panel was told.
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

// Four server routes ("tuiles", "ferme", "morceaux", "goutte") frame the same tile differently.
// Each answer must arrive whole and equal, byte for byte, to the PNG the server builds for
// /3/4/5.png.
TEST(ClientHttp, ReceivesWholeAnswersWhateverTheirFraming) {
    ServeurHttpTest serveur;
    ClientHttp client(rapides());
    const QByteArray attendu = ServeurHttpTest::PngTuile(3, 4, 5);
    for (const char* genre : {"tuiles", "ferme", "morceaux", "goutte"}) {
        // Puts the route name into any failure message, so a broken framing is named.
        SCOPED_TRACE(genre);
        const ReponseHttp r = client.Get(QUrl(serveur.base() + "/" + genre + "/3/4/5.png"));
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        EXPECT_EQ(r.statut, 200);
        EXPECT_EQ(r.corps, attendu);
    }
}

TEST(ClientHttp, SendsAnHonestUserAgent) {
    const QByteArray ua = ClientHttp::UserAgent();
    // Exact prefix, version included: changing the version string means changing this line too.
    EXPECT_TRUE(ua.startsWith("Strivon300/1.0.15 ("));
    EXPECT_FALSE(ua.contains("Mozilla"));
}

// The "/goutte" route gives the length up front, so setMax receives the body size n and the last
// text reads "n / n octets".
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
    // The "/ferme" route gives no length: the received count still reaches n, but the denominator
    // stays at the fixed value.
    ASSERT_TRUE(client.Get(QUrl(serveur.base() + "/ferme/1/1/1.png"), &q).ok);
    ASSERT_FALSE(q.infos.isEmpty());
    EXPECT_EQ(q.infos.back(), QStringLiteral("%1 / 1000000 octets").arg(n));
}

// Each fault must end within 10 s with ok and arrete false, an empty body, and both the exact
// number and the exact French text.
TEST(ClientHttp, FaultsEndWithTheirNumberAndTheProgramsWordsWithinTheLimits) {
    ServeurHttpTest serveur;
    // With rapides() (400 ms idle, 2000 ms total), "/filet" never goes idle, so the 2 s total
    // limit ends it: "après 2 s". "/bloque" sends nothing, so the 400 ms idle limit ends it: "0,4
    // s".
    serveur.DelaiFiletMs = 100; // one byte every 100 ms: never idle, never done
    ClientHttp client(rapides());
    struct Cas {
        QString url;
        QString numero;
        QString texte;
    };
    const QString b = serveur.base();
    const std::vector<Cas> cas{
        {b + "/bloque/1/1/1.png", "ERR-003.011(4)",
         "recv erreur : délai dépassé, le serveur ne répond plus depuis 0,4 s"},
        {b + "/filet/1/1/1.png", "ERR-003.011(4)",
         "recv erreur : délai dépassé, réponse incomplète après 2 s"},
        {b + "/404/1/1/1.png", "ERR-003.011(404)", "recv erreur : réponse HTTP 404 (introuvable)"},
        {b + "/500/1/1/1.png", "ERR-003.011(500)",
         "recv erreur : réponse HTTP 500 (erreur du serveur)"},
        {b + "/coupe/1/1/1.png", "ERR-003.011(2)",
         "recv erreur : connexion fermée par le serveur avant la fin de la réponse"},
        {QStringLiteral("http://127.0.0.1:%1/tuiles/1/1/1.png").arg(ServeurHttpTest::PortFerme()),
         "ERR-003.004(1)", "Connect erreur : connexion refusée"},
        // Redirects stay on the scheme and host they started from, 5 at most.
        {b + "/ailleurs/tuiles/1/1/1.png", "ERR-003.011(11)",
         "recv erreur : redirection refusée vers localhost"},
        {b + "/vershttps/tuiles/1/1/1.png", "ERR-003.011(11)",
         "recv erreur : redirection refusée vers 127.0.0.1"},
        {b + "/redirige/6/tuiles/1/1/1.png", "ERR-003.011(11)",
         "recv erreur : redirection refusée vers 127.0.0.1"},
        // Only http and https are asked for.
        {"file:///etc/hostname", "ERR-003.004(301)",
         "Connect erreur : adresse refusée (http ou https seulement)"},
        {"data:text/plain,4505", "ERR-003.004(301)",
         "Connect erreur : adresse refusée (http ou https seulement)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.url.toStdString());
        QElapsedTimer t;
        t.start();
        const ReponseHttp r = client.Get(QUrl(c.url));
        EXPECT_LT(t.elapsed(), 10000); // each limit is a few seconds at most here
        EXPECT_FALSE(r.ok);
        // arrete stays false, which sets a fault apart from a stop asked by the user.
        EXPECT_FALSE(r.arrete);
        EXPECT_TRUE(r.corps.isEmpty());
        EXPECT_EQ(r.ErrorNumber, c.numero);
        EXPECT_EQ(r.ErrorDescription, c.texte);
    }
    // A flood is cut at the size cap, however slowly a loaded machine
    // delivers it (the short idle limit is not what this case is about).
    OptionsHttp patient = rapides();
    // Only the time limits change: tailleMax is still 1 << 20 = 1048576 from rapides(), the number
    // in the expected text.
    patient.delaiInactiviteMs = 5000;
    patient.delaiTotalMs = 30000;
    ClientHttp lent(patient);
    const ReponseHttp flot = lent.Get(QUrl(b + "/flot/1/1/1.png"));
    EXPECT_EQ(flot.ErrorNumber, "ERR-003.011(299)");
    EXPECT_EQ(flot.ErrorDescription, "recv erreur : réponse trop grande (plus de 1048576 octets)");
}

// Five same-host redirects plus the final fetch make 6 requests. The "/redirige/6" case above
// shows that a sixth redirect is refused.
TEST(ClientHttp, RedirectsOnTheSameHostAreFollowedUpToFive) {
    ServeurHttpTest serveur;
    ClientHttp client(rapides());
    const ReponseHttp r = client.Get(QUrl(serveur.base() + "/redirige/5/tuiles/2/1/3.png"));
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(r.corps, ServeurHttpTest::PngTuile(2, 1, 3));
    EXPECT_EQ(serveur.requetes(), 6);
}

TEST(ClientHttp, ASelfSignedCertificateIsRefusedInFrench) {
    // Skips rather than fails when Qt has no TLS backend to start the https server.
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    // Starts the loopback server with the fixture certificate and key, so it serves https. The
    // client must refuse it with ERR-003.004(6).
    ServeurHttpTest serveur(QStringLiteral(STRIVON_TEST_FIXTURES "/tls/serveur_test.crt"),
                            QStringLiteral(STRIVON_TEST_FIXTURES "/tls/serveur_test.key"));
    ASSERT_TRUE(serveur.base().startsWith("https://"));
    ClientHttp client(rapides());
    const ReponseHttp r = client.Get(QUrl(serveur.base() + "/tuiles/1/1/1.png"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.ErrorNumber, "ERR-003.004(6)");
    EXPECT_EQ(r.ErrorDescription, "Connect erreur : certificat du serveur refusé");
}

TEST(ClientHttp, ABodyLongerThanAnnouncedIsCutAtTheAnnouncedLength) {
    ServeurHttpTest serveur;
    ClientHttp client(rapides());
    const ReponseHttp r = client.Get(QUrl(serveur.base() + "/enorme/1/1/1.png"));
    // Either outcome passes: success with the body cut at the announced 1000 bytes, or any
    // ERR-003.011 fault. An oversize body is never accepted.
    if (r.ok)
        EXPECT_EQ(r.corps.size(), 1000);
    else
        EXPECT_TRUE(r.ErrorNumber.startsWith("ERR-003.011"));
}

TEST(ClientHttp, StopEndsAStalledRequestWithoutMessage) {
    ServeurHttpTest serveur;
    OptionsHttp o = rapides();
    // The idle limit is raised to 60 s so that only the stop flag can end the "/bloque" request
    // within the test.
    o.delaiInactiviteMs = 60000;
    ClientHttp client(o);
    NullProgress p;
    // Sets the stop flag after 200 ms. The timer can fire only if Get processes Qt events while it
    // waits, which this test relies on.
    QTimer::singleShot(200, [&] { p.setStopAsked(true); });
    QElapsedTimer t;
    t.start();
    const ReponseHttp r = client.Get(QUrl(serveur.base() + "/bloque/1/1/1.png"), &p);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.arrete);
    // A stop carries no error number, so no message is shown for it.
    EXPECT_TRUE(r.ErrorNumber.isEmpty());
}

// ErreurReseau maps a QNetworkReply error plus two flags (envoye, commencee) to a number and a
// text. The same error can map differently by phase: RemoteHostClosedError gives 010(2) when sent
// but not started and 011(2) once started. TimeoutError gives 004(4) before sending and 011(4)
// after.
TEST(ClientHttp, NetworkErrorsMapToTheSocketNumbersAndFixedFrenchTexts) {
    using R = QNetworkReply;
    struct Cas {
        R::NetworkError erreur;
        bool envoye, commencee;
        const char* numero;
        const char* texte;
    };
    const Cas cas[] = {
        {R::HostNotFoundError, false, false, "ERR-003.002(3)", "Vérifier votre connexion internet"},
        {R::ConnectionRefusedError, false, false, "ERR-003.004(1)",
         "Connect erreur : connexion refusée"},
        {R::SslHandshakeFailedError, false, false, "ERR-003.004(6)",
         "Connect erreur : certificat du serveur refusé"},
        {R::TemporaryNetworkFailureError, false, false, "ERR-003.004(7)",
         "Connect erreur : réseau injoignable"},
        {R::UnknownNetworkError, false, false, "ERR-003.004(99)",
         "Connect erreur : réseau injoignable"},
        {R::TimeoutError, false, false, "ERR-003.004(4)", "Connect erreur : délai dépassé"},
        {R::ProxyConnectionRefusedError, false, false, "ERR-003.004(101)",
         "Connect erreur : proxy injoignable"},
        {R::ProxyAuthenticationRequiredError, false, false, "ERR-003.004(105)",
         "Connect erreur : le proxy demande une authentification"},
        {R::RemoteHostClosedError, true, false, "ERR-003.010(2)",
         "send erreur : connexion fermée par le serveur avant la fin de la réponse"},
        {R::RemoteHostClosedError, true, true, "ERR-003.011(2)",
         "recv erreur : connexion fermée par le serveur avant la fin de la réponse"},
        {R::TimeoutError, true, true, "ERR-003.011(4)", "recv erreur : délai dépassé"},
        {R::TooManyRedirectsError, true, true, "ERR-003.011(10)",
         "recv erreur : redirection refusée"},
        {R::ContentNotFoundError, true, true, "ERR-003.011(203)", "recv erreur : introuvable"},
        {R::ProtocolFailure, true, true, "ERR-003.011(399)", "recv erreur : réponse illisible"},
        {R::ServiceUnavailableError, true, true, "ERR-003.011(403)",
         "recv erreur : erreur du serveur"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.numero);
        ReponseHttp r;
        ErreurReseau(c.erreur, c.envoye, c.commencee, r);
        EXPECT_EQ(r.ErrorNumber, c.numero);
        EXPECT_EQ(r.ErrorDescription, QString::fromUtf8(c.texte));
    }
}

// TexteStatutHttp groups statuses by meaning. 404 and 410 both read "introuvable" and 500 and 502
// both read "erreur du serveur", while 503, 403, 429 and 418 each have their own text. A 302 or
// 204 reaching this point is named as such.
TEST(ClientHttp, HttpStatusesReadInFrenchByClass) {
    const std::pair<int, const char*> cas[] = {
        {404, "réponse HTTP 404 (introuvable)"},
        {410, "réponse HTTP 410 (introuvable)"},
        {500, "réponse HTTP 500 (erreur du serveur)"},
        {502, "réponse HTTP 502 (erreur du serveur)"},
        {503, "réponse HTTP 503 (service indisponible)"},
        {403, "réponse HTTP 403 (accès refusé)"},
        {429, "réponse HTTP 429 (trop de requêtes)"},
        {418, "réponse HTTP 418 (requête refusée)"},
        {302, "réponse HTTP 302 (redirection non suivie)"},
        {204, "réponse HTTP 204 (réponse inattendue)"},
    };
    for (const auto& [statut, texte] : cas)
        EXPECT_EQ(TexteStatutHttp(statut), QString::fromUtf8(texte));
}

TEST(ClientHttp, RetryAfterInSecondsOrAsAnHttpDate) {
    // A fixed clock at 08:49:00 UTC gives exact answers. 08:49:37 in any of the three date formats
    // gives 37, 09:49:00 gives 3600, and 08:48:00 is past and gives 0, not a negative value.
    const QDateTime maintenant(QDate(1994, 11, 6), QTime(8, 49, 0), QTimeZone::utc());
    const std::pair<const char*, int> cas[] = {
        {"120", 120},
        {" 0 ", 0},
        {"Sun, 06 Nov 1994 08:49:37 GMT", 37},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 37},
        {"Sun Nov  6 08:49:37 1994", 37},
        {"Sun, 06 Nov 1994 08:48:00 GMT", 0}, // already past
        {"Sun, 06 Nov 1994 09:49:00 GMT", 3600},
        {"-5", -1},
        {"bientôt", -1},
        {"", -1},
    };
    // Surrounding spaces are trimmed (" 0 " gives 0). A negative number, a word or an empty value
    // all give -1.
    for (const auto& [valeur, attendu] : cas)
        EXPECT_EQ(SecondesRetryAfter(QByteArray(valeur), maintenant), attendu) << valeur;
}

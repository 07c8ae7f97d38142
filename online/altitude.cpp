/*
 * Replaces the altitudes of a GPS track with values from a terrain source, then stores the
 * corrected track while keeping the original altitudes in a side file so they can be restored.
 * SourceAltitudeReglee picks the source: SRTM .hgt tiles from a folder when one is set, otherwise
 * an HTTP elevation service built from a URL template. CorrigeAltitudes asks the source for every
 * point, works on a copy of the track and sums up the change. EnregistreAltitudes and
 * RetablitAltitudes then write to the database, each checking that the kept file belongs to the
 * same performance. Every decoded value passes AltitudePlausible, and an unreadable answer is kept
 * apart from a point that simply has no data.
 */
#include "online/altitude.h"

#include "common/data_folder.h"
#include "common/date_time.h"
#include "common/gx_lib.h"
#include "common/runtime_error.h"
#include "common/settings_sources.h"
#include "database/database.h"
#include "database/stored_track.h"
#include "database/track_text.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
// Passes Stop on and shows the HTTP client's byte count after the point
// count; the bar keeps counting points.
class ProgresLot : public Progress {
public:
    ProgresLot(Progress& p, int n) : m_p(p), m_n(n) {}
    // Altitudes sets this before each request to the number of points already done.
    void setFaits(size_t faits) { m_faits = faits; }
    // The client's wait text, maximum and button style are dropped, so the panel keeps the point
    // count that Altitudes set up.
    void setTexteAttente(const QString&) override {}
    // Prefixes the client's text with the points done, as "100/250 : " followed by it.
    void setTexteInfos(const QString& octets) override {
        m_p.setTexteInfos(QStringLiteral("%1/%2 : %3").arg(m_faits).arg(m_n).arg(octets));
    }
    void setMax(int32_t) override {}
    int32_t max() const override { return m_p.max(); }
    void setButtonStyle(int) override {}
    // The panel draws its text with the bar: the bar stays at the points
    // done (Max + 1 draws it empty, as 0 would open the panel again).
    void MAJProgressBar(int32_t) override {
        m_p.MAJProgressBar(m_faits > 0 ? int32_t(m_faits) : m_p.max() + 1);
    }
    bool stopAsked() const override { return m_p.stopAsked(); }
    void setStopAsked(bool asked) override { m_p.setStopAsked(asked); }

private:
    Progress& m_p;
    int m_n;
    size_t m_faits = 0;
};

// Waits, serving the event loop; false when Stop was pressed.
bool attendre(int ms, Progress& progress) {
    // Runs a nested event loop, so the interface keeps running. The 50 ms watch timer ends the
    // wait early on Stop, and the single-shot timer ends it after ms.
    QEventLoop loop;
    QTimer fin, veille;
    fin.setSingleShot(true);
    QObject::connect(&fin, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&veille, &QTimer::timeout, &loop, [&] {
        if (progress.stopAsked())
            loop.quit();
    });
    fin.start(ms);
    veille.start(50);
    loop.exec();
    // A Stop pressed just as the delay ends still reads as stopped.
    return !progress.stopAsked();
}

// An answer that says to come back later: 429 always, 503 when it says when.
bool aReessayer(const ReponseHttp& r) {
    return r.statut == 429 || (r.statut == 503 && r.reessayerApresS >= 0);
}
} // namespace

AltitudeLue AltitudePlausible(double valeur) {
    // Infinite, NaN or huge values are refused before lround, whose result must fit a long and
    // then an int32_t.
    if (!std::isfinite(valeur) || std::abs(valeur) > 1e6)
        return std::nullopt;
    // Rounds halves away from zero (123.5 gives 124, -0.5 gives -1) before the plausible range is
    // checked.
    const auto metres = int32_t(std::lround(valeur));
    if (metres < kAltitudeMin || metres > kAltitudeMax)
        return std::nullopt;
    return metres;
}

std::optional<std::vector<AltitudeLue>> DecodeAltitudesJson(const QByteArray& body,
                                                            size_t attendus) {
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &e);
    // Anything but a JSON object whose results array has exactly attendus entries is an unreadable
    // answer, nullopt for the whole.
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue results = doc.object().value(QStringLiteral("results"));
    if (!results.isArray() || size_t(results.toArray().size()) != attendus)
        return std::nullopt;
    std::vector<AltitudeLue> out;
    out.reserve(attendus);
    for (const QJsonValue& r : results.toArray()) {
        const QJsonValue v = r.toObject().value(QStringLiteral("elevation"));
        // For each entry, a missing, null or non-number elevation, or one out of range, becomes a
        // point without data rather than an error. The values keep the order of the points asked.
        out.push_back(v.isDouble() ? AltitudePlausible(v.toDouble()) : std::nullopt);
    }
    return out;
}

std::optional<AltitudeLue> DecodeAltitudeTexte(const QByteArray& body) {
    const QString text = QString::fromUtf8(body);
    // Accepts two forms: a value inside <astergdem> tags, matched in any case (11 is the opening
    // tag's length), or the whole body as a bare number.
    const qsizetype p = text.indexOf(QLatin1String("<astergdem>"), 0, Qt::CaseInsensitive);
    bool nombre = false;
    double v = 0;
    if (p >= 0) {
        const qsizetype c =
            text.indexOf(QLatin1String("</astergdem>"), p + 11, Qt::CaseInsensitive);
        // An opening tag without its closing tag makes the answer unreadable.
        if (c < 0)
            return std::nullopt;
        v = text.mid(p + 11, c - p - 11).trimmed().toDouble(&nombre);
        // Inside the tags, whatever is not a number is no data.
        return nombre ? AltitudePlausible(v) : AltitudeLue{};
    }
    // Without tags, a body that is not a number is unreadable, while a number out of range is a
    // point without data.
    v = text.trimmed().toDouble(&nombre);
    if (!nombre)
        return std::nullopt;
    return AltitudePlausible(v);
}

AltitudeLue AltitudeHgt(const QByteArray& tuile, int32_t lat, int32_t lng) {
    int cote = 0;
    // Only tiles of 1201 or 3601 rows of as many 16-bit samples are known; any other size gives no
    // altitude.
    if (tuile.size() == 1201LL * 1201 * 2)
        cote = 1201;
    else if (tuile.size() == 3601LL * 3601 * 2)
        cote = 3601;
    else
        return std::nullopt;
    // Coordinates are in hundred-thousandths of a degree. Row 0 is the tile's north edge and
    // column 0 its west edge. Lat 4 550 000 and lng 450 000 in a 1201 tile give fy = 0.5 × 1200 =
    // 600 and fx = 600.
    const double la = lat / 100000.0, lo = lng / 100000.0;
    const double fy = (std::floor(la) + 1 - la) * (cote - 1);
    const double fx = (lo - std::floor(lo)) * (cote - 1);
    // Clamping to cote - 2 keeps the +1 neighbours inside the tile. A point on the far edge uses
    // the last cell, with dx or dy at 1.
    const int y0 = std::clamp(int(std::floor(fy)), 0, cote - 2);
    const int x0 = std::clamp(int(std::floor(fx)), 0, cote - 2);
    const double dy = std::clamp(fy - y0, 0.0, 1.0), dx = std::clamp(fx - x0, 0.0, 1.0);
    const auto* b = reinterpret_cast<const uchar*>(tuile.constData());
    auto echantillon = [&](int y, int x) {
        const size_t i = (size_t(y) * size_t(cote) + size_t(x)) * 2;
        // Samples are signed 16-bit with the high byte first. A sample out of the plausible range
        // reads as no data.
        return AltitudePlausible(int16_t(uint16_t(b[i] << 8 | b[i + 1])));
    };
    const AltitudeLue a = echantillon(y0, x0), c = echantillon(y0, x0 + 1);
    const AltitudeLue d = echantillon(y0 + 1, x0), e = echantillon(y0 + 1, x0 + 1);
    // One missing corner gives no altitude rather than a mean of the other three.
    if (!a || !c || !d || !e)
        return std::nullopt;
    // Bilinear mix: top-row corners of 100 and 200 with dx 0.25 and dy 0 give 125.
    const double v = (*a * (1 - dx) + *c * dx) * (1 - dy) + (*d * (1 - dx) + *e * dx) * dy;
    return AltitudePlausible(v);
}

// --- Elevation service ---

ServiceAltitudeHttp::ServiceAltitudeHttp(QString modele, OptionsHttp options)
    : m_modele(std::move(modele)), m_client(options) {
    // An elevation answer is small: a few MB is plenty for 100 points.
    OptionsHttp o = m_client.options();
    o.tailleMax = std::min<qint64>(o.tailleMax, 4 * 1024 * 1024);
    m_client.setOptions(o);
}

bool ServiceAltitudeHttp::Altitudes(const std::vector<PointGeo>& points,
                                    std::vector<AltitudeLue>& out, Progress& progress,
                                    QString& erreur) {
    erreur.clear();
    out.clear();
    const int n = int(points.size());
    progress.setTexteAttente(QStringLiteral("Récupération altitude"));
    progress.MAJProgressBar(0);
    progress.setMax(n);
    ProgresLot lot(progress, n);
    // A template with {locations} asks for kLot points per request, written "lat,lng|lat,lng".
    // Otherwise each point gets its own request, filling {lat} and {lng}.
    const bool parLots = m_modele.contains(QLatin1String("{locations}"));
    const size_t taille = parLots ? kLot : 1;
    for (size_t debut = 0; debut < points.size(); debut += taille) {
        // Stop is checked before each request. On any early return, out holds only the points
        // already decoded.
        if (progress.stopAsked())
            return false;
        const size_t fin = std::min(points.size(), debut + taille);
        QString url = m_modele;
        if (parLots) {
            QStringList liste;
            for (size_t i = debut; i < fin; ++i)
                liste << FormatCoord(points[i].lat) + ',' + FormatCoord(points[i].lng);
            url.replace(QLatin1String("{locations}"), liste.join('|'));
        } else {
            url.replace(QLatin1String("{lat}"), FormatCoord(points[debut].lat));
            url.replace(QLatin1String("{lng}"), FormatCoord(points[debut].lng));
        }
        // Tells ProgresLot how many points come before this request, for its text.
        lot.setFaits(debut);
        ReponseHttp r = m_client.Get(QUrl(url), &lot);
        // Public services allow about one request a second and answer 429
        // (or 503) beyond: wait as they ask (1 s at least, 10 s at most) and
        // ask again.
        for (int essai = 0; essai < kEssais && aReessayer(r); ++essai) {
            // A 429 without a delay waits 1 s, and a 30 s delay is cut to 10 s. After kEssais
            // retries, the last answer goes through the checks below.
            if (!attendre(std::clamp(r.reessayerApresS, 1, 10) * 1000, progress))
                return false;
            r = m_client.Get(QUrl(url), &lot);
        }
        // A stopped request returns false with erreur left empty, which tells a stop apart from a
        // failure.
        if (r.arrete)
            return false;
        if (!r.ok) {
            erreur = r.message();
            return false;
        }
        if (parLots) {
            // The answer must hold exactly one entry for each point asked.
            const auto v = DecodeAltitudesJson(r.corps, fin - debut);
            if (!v) {
                erreur =
                    QStringLiteral(
                        "ERR-003.011(0):recv erreur : réponse d'altitudes illisible (%1 points "
                        "attendus)")
                        .arg(fin - debut);
                return false;
            }
            out.insert(out.end(), v->begin(), v->end());
        } else {
            const auto v = DecodeAltitudeTexte(r.corps);
            if (!v) {
                erreur =
                    QStringLiteral("ERR-003.011(0):recv erreur : réponse d'altitude illisible");
                return false;
            }
            out.push_back(*v);
        }
        progress.setTexteInfos(QStringLiteral("%1/%2").arg(out.size()).arg(n));
        progress.MAJProgressBar(int32_t(out.size()));
    }
    return true;
}

// --- SRTM tiles ---

SourceMNT::SourceMNT(QString dossier) : m_dossier(std::move(dossier)) {}

// floor names a tile by its south-west corner. Lat 4 550 000 and lng 450 000 give N45E004.hgt; lat
// -3 350 000 and lng -7 050 000 give S34W071.hgt.
QString SourceMNT::NomTuile(int32_t lat, int32_t lng) {
    const int la = int(std::floor(lat / 100000.0));
    const int lo = int(std::floor(lng / 100000.0));
    return QStringLiteral("%1%2%3%4.hgt")
        .arg(la < 0 ? 'S' : 'N')
        .arg(std::abs(la), 2, 10, QLatin1Char('0'))
        .arg(lo < 0 ? 'W' : 'E')
        .arg(std::abs(lo), 3, 10, QLatin1Char('0'));
}

const QByteArray* SourceMNT::tuile(const QString& nom) {
    auto it = m_tuiles.find(nom);
    // Each name is cached once, a missing tile as an empty entry, so a missing file is looked for
    // only once.
    if (it == m_tuiles.end()) {
        std::optional<QByteArray> data;
        const QDir dir(m_dossier);
        // Tries the name as built, then in lower case. A file is read only when its size is a
        // tile's size, and a file that does not exist has size 0.
        for (const QString& essai : {nom, nom.toLower()}) {
            QFile f(dir.filePath(essai));
            const qint64 taille = f.size();
            if ((taille == 1201LL * 1201 * 2 || taille == 3601LL * 3601 * 2) &&
                f.open(QIODevice::ReadOnly)) {
                data = f.read(taille);
                if (data->size() != taille)
                    data.reset();
                // The first file of the right size ends the search even if its read came up short,
                // which leaves the tile absent.
                break;
            }
        }
        it = m_tuiles.insert(nom, data);
    }
    return it->has_value() ? &**it : nullptr;
}

AltitudeLue SourceMNT::Altitude(int32_t lat, int32_t lng) {
    const QByteArray* data = tuile(NomTuile(lat, lng));
    if (!data)
        return std::nullopt;
    return AltitudeHgt(*data, lat, lng);
}

bool SourceMNT::Altitudes(const std::vector<PointGeo>& points, std::vector<AltitudeLue>& out,
                          Progress& progress, QString& erreur) {
    erreur.clear();
    out.clear();
    out.reserve(points.size());
    progress.setTexteAttente(QStringLiteral("Récupération altitude"));
    progress.MAJProgressBar(0);
    progress.setMax(int32_t(points.size()));
    // Every point gets an entry, empty when its tile is missing. Stop and the progress are checked
    // every 500 points, and Stop once more at the end.
    for (const PointGeo& p : points) {
        out.push_back(Altitude(p.lat, p.lng));
        if (out.size() % 500 == 0) {
            if (progress.stopAsked())
                return false;
            progress.setTexteInfos(QStringLiteral("%1/%2").arg(out.size()).arg(points.size()));
            progress.MAJProgressBar(int32_t(out.size()));
        }
    }
    return !progress.stopAsked();
}

// --- Correction ---

namespace {
// Column 3 holds the altitude. An empty track gives 0 for both bounds.
void bornes(const GpsTable& g, int32_t& mx, int32_t& mn) {
    mx = mn = 0;
    for (int i = 1; i <= g.rows(); ++i) {
        const int32_t a = g.value(3, i);
        if (i == 1 || a > mx)
            mx = a;
        if (i == 1 || a < mn)
            mn = a;
    }
}
} // namespace

QString BilanAltitude::Texte() const {
    QString t = QStringLiteral("Points corrigés : %1 / %2").arg(corriges).arg(points);
    if (sansDonnee > 0)
        t += QStringLiteral("\nPoints sans altitude connue (inchangés) : %1").arg(sansDonnee);
    t += QStringLiteral("\nAltitude max : %1 → %2 m").arg(maxAvant).arg(maxApres);
    t += QStringLiteral("\nAltitude min : %1 → %2 m").arg(minAvant).arg(minApres);
    t += QStringLiteral("\nCumul (+) : %1 → %2 m").arg(cumulsAvant.plus).arg(cumulsApres.plus);
    t += QStringLiteral("\nCumul (-) : %1 → %2 m").arg(cumulsAvant.moins).arg(cumulsApres.moins);
    return t;
}

std::optional<CorrectionAltitude> CorrigeAltitudes(const GpsTable& gps, SourceAltitude& source,
                                                   Progress& progress, QString& erreur) {
    erreur.clear();
    const int n = gps.rows();
    std::vector<PointGeo> points;
    points.reserve(size_t(n));
    // Columns 1 and 2 are latitude and longitude, and rows count from 1.
    for (int i = 1; i <= n; ++i)
        points.push_back({gps.value(1, i), gps.value(2, i)});
    std::vector<AltitudeLue> alt;
    if (!source.Altitudes(points, alt, progress, erreur))
        return std::nullopt;
    // A source must return one value per point, in order, so that each value lands on its own row.
    if (alt.size() != points.size()) {
        erreur = QStringLiteral("ERR-003.011(0):recv erreur : %1 altitudes reçues pour %2 points")
                     .arg(alt.size())
                     .arg(points.size());
        return std::nullopt;
    }
    progress.setTexteAttente(QStringLiteral("Décodage altitude"));
    progress.MAJProgressBar(0);
    progress.setMax(n);
    CorrectionAltitude c;
    c.tabGPS = gps; // a copy: the track shown stays as it is until stored
    c.bilan.points = n;
    int32_t derniere = 0;
    for (int i = 1; i <= n; ++i) {
        // A source's value is checked once more here, whatever the source.
        const AltitudeLue& a =
            alt[size_t(i - 1)] ? AltitudePlausible(*alt[size_t(i - 1)]) : AltitudeLue{};
        // A point without data keeps the copy's value, which is its old altitude. corriges counts
        // only values that differ.
        if (!a) {
            ++c.bilan.sansDonnee;
        } else {
            if (*a != gps.value(3, i))
                ++c.bilan.corriges;
            c.tabGPS.setValue(3, i, *a);
            // derniere is the last known altitude, shown every 100 points and on the last one.
            derniere = *a;
        }
        if (i % 100 == 0 || i == n) {
            progress.MAJProgressBar(i);
            progress.setTexteInfos(QStringLiteral("%1/%2 : %3 m").arg(i).arg(n).arg(derniere));
        }
    }
    // Bounds and cumulative climb are taken on both tracks for BilanAltitude::Texte.
    bornes(gps, c.bilan.maxAvant, c.bilan.minAvant);
    bornes(c.tabGPS, c.bilan.maxApres, c.bilan.minApres);
    c.bilan.cumulsAvant = CalculCumuls(gps);
    c.bilan.cumulsApres = CalculCumuls(c.tabGPS);
    return c;
}

std::unique_ptr<SourceAltitude> SourceAltitudeReglee(const QString& dossierMNT,
                                                     const QString& service, QString& erreur,
                                                     OptionsHttp options) {
    // A folder that is set wins over the service. A folder that is not a directory is an error; it
    // does not fall back to the service.
    if (!dossierMNT.trimmed().isEmpty()) {
        if (!QFileInfo(dossierMNT).isDir()) {
            erreur = QStringLiteral("Le dossier d'altitudes (DossierMNT) est introuvable : ") +
                     dossierMNT;
            return nullptr;
        }
        return std::make_unique<SourceMNT>(dossierMNT);
    }
    if (service.trimmed().isEmpty()) {
        erreur = QStringLiteral(
            "Aucun service d'altitude n'est réglé (ServiceAltitude, avec {locations} ou {lat} "
            "et {lng}) : la correction est désactivée.");
        return nullptr;
    }
    // ErreurServiceAltitude returns an empty reason for an accepted template.
    if (const QString raison = ErreurServiceAltitude(service); !raison.isEmpty()) {
        erreur = QStringLiteral("Adresse du service d'altitude incorrecte (ServiceAltitude) : ") +
                 raison + QStringLiteral(" ; la correction est désactivée.");
        return nullptr;
    }
    return std::make_unique<ServiceAltitudeHttp>(service, options);
}

// --- Storage ---

namespace {
struct LigneStockee {
    IdentitePerformance identite;
    QString texte; // K_GPS
    GpsTable trace{4};
};

// The stored row of the key; nothing when there is none.
std::optional<LigneStockee> ligne(Database& db, int32_t cle) {
    const std::optional<TraceStockee> stockee = LitTraceStockee(db, cle);
    if (!stockee)
        return std::nullopt;
    LigneStockee l;
    l.texte = stockee->gps;
    l.identite.datePerf = stockee->datePerf;
    // The identity is the stored date plus the point count of the parsed track, which AppartientA
    // compares with the kept file.
    l.trace = LireTexteGPS(l.texte);
    l.identite.points = l.trace.rows();
    return l;
}

QString absente(int32_t cle) {
    return QStringLiteral("La performance %1 n'est pas dans la base : rien n'a été changé.")
        .arg(cle);
}

std::optional<AltitudesOrigine> gardee(const QString& fichier) {
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return LireAltitudesOrigine(f.readAll());
}

// Only column 3 is compared, and a different row count counts as a change.
bool memesAltitudes(const GpsTable& a, const GpsTable& b) {
    if (a.rows() != b.rows())
        return false;
    for (int i = 1; i <= a.rows(); ++i)
        if (a.value(3, i) != b.value(3, i))
            return false;
    return true;
}
} // namespace

QString MessageAucuneAltitudeChangee() {
    return QStringLiteral("Aucune altitude ne change : rien n'a été enregistré.");
}

// The steps run in order: key, stored row, an actual change, then the original kept on disk. The
// database is changed only once the original is kept.
bool EnregistreAltitudes(Database& db, int32_t cle, const GpsTable& gps, QString& texte,
                         QString& erreur) {
    erreur.clear();
    if (cle <= 0) {
        erreur = QStringLiteral("ERR-001.020 Il faut choisir une performance");
        return false;
    }
    const std::optional<LigneStockee> l = ligne(db, cle);
    if (!l) {
        erreur = absente(cle);
        return false;
    }
    // Unchanged altitudes store nothing and leave the kept file as it is.
    if (memesAltitudes(l->trace, gps)) {
        erreur = MessageAucuneAltitudeChangee();
        return false;
    }
    const QString fichier = FichierAltitudesOrigine(db.path(), cle);
    const std::optional<AltitudesOrigine> avant = gardee(fichier);
    // The original already kept is this performance's: it stays. Any other
    // file under this key is a deleted performance's and is replaced.
    const bool garde = avant && AppartientA(*avant, l->identite, l->trace);
    // After a second correction the file still holds the altitudes from before the first one,
    // since an existing file of this performance is not rewritten.
    if (!garde) {
        QDir().mkpath(QFileInfo(fichier).absolutePath());
        QSaveFile f(fichier);
        const QByteArray contenu = ContenuAltitudesOrigine({l->identite, l->texte});
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any older file in place.
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit()) {
            erreur = QStringLiteral("Impossible de garder les altitudes d'origine dans ") +
                     fichier + QStringLiteral(" : rien n'a été enregistré.");
            return false;
        }
    }
    // texte receives the new K_GPS text even if the update then fails.
    texte = TexteGPS(gps);
    if (!EcritTexteGPS(db, cle, texte)) {
        // When the database update fails, only a file written by this call is removed; a file kept
        // earlier stays.
        if (!garde)
            QFile::remove(fichier);
        erreur = QStringLiteral("La performance %1 n'a pas été mise à jour.").arg(cle);
        return false;
    }
    return true;
}

bool RetablitAltitudes(Database& db, int32_t cle, QString& texte, QString& erreur) {
    erreur.clear();
    const QString fichier = FichierAltitudesOrigine(db.path(), cle);
    const std::optional<AltitudesOrigine> origine = gardee(fichier);
    if (!origine) {
        erreur = QStringLiteral("Aucune altitude d'origine n'est gardée pour cette performance.");
        return false;
    }
    const std::optional<LigneStockee> l = ligne(db, cle);
    if (!l) {
        erreur = absente(cle);
        return false;
    }
    // A kept file that belongs to another performance under the same key is refused. The message
    // gives its date and point count when the file has them.
    if (!AppartientA(*origine, l->identite, l->trace)) {
        QString quoi;
        if (origine->identite)
            quoi = QStringLiteral(" (départ le %1, %2 points)")
                       .arg(DateAffichage(LireDateStockage(origine->identite->datePerf)))
                       .arg(origine->identite->points);
        erreur = QStringLiteral("Les altitudes d'origine gardées%1 ne sont pas celles de cette "
                                "performance : rien n'a été changé.")
                     .arg(quoi);
        return false;
    }
    texte = origine->texte;
    if (!EcritTexteGPS(db, cle, texte)) {
        erreur = QStringLiteral("La performance %1 n'a pas été mise à jour.").arg(cle);
        return false;
    }
    // The file is removed only after the update succeeds, so a failed restore can be tried again.
    QFile::remove(fichier);
    return true;
}

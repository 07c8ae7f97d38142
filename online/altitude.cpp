#include "online/altitude.h"

#include "common/data_folder.h"
#include "common/gx_lib.h"
#include "database/database.h"
#include "database/recordset.h"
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
constexpr int kSansDonnee = -9999;
constexpr int kVide = -32768;

// Passes Stop on, keeps the byte counts of the HTTP client off the panel
// that shows the point count.
class StopSeulement : public Progress {
public:
    explicit StopSeulement(Progress& p) : m_p(p) {}
    void setTexteAttente(const QString&) override {}
    void setTexteInfos(const QString&) override {}
    void setMax(int32_t) override {}
    int32_t max() const override { return m_p.max(); }
    void setButtonStyle(int) override {}
    void MAJProgressBar(int32_t) override {}
    bool stopAsked() const override { return m_p.stopAsked(); }
    void setStopAsked(bool asked) override { m_p.setStopAsked(asked); }

private:
    Progress& m_p;
};

std::optional<int32_t> nombre(QString text) {
    text = text.trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 100000)
        return std::nullopt;
    return int32_t(std::lround(v));
}

QString degres(int32_t v) {
    return FormatCoord(v);
}

// Waits, serving the event loop; false when Stop was pressed.
bool attendre(int ms, Progress& progress) {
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
    return !progress.stopAsked();
}
} // namespace

std::optional<std::vector<AltitudeLue>> DecodeAltitudesJson(const QByteArray& body,
                                                            size_t attendus) {
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue results = doc.object().value(QStringLiteral("results"));
    if (!results.isArray() || size_t(results.toArray().size()) != attendus)
        return std::nullopt;
    std::vector<AltitudeLue> out;
    out.reserve(attendus);
    for (const QJsonValue& r : results.toArray()) {
        const QJsonValue v = r.toObject().value(QStringLiteral("elevation"));
        if (v.isNull()) {
            out.emplace_back(std::nullopt);
        } else if (v.isDouble() && std::isfinite(v.toDouble()) && std::abs(v.toDouble()) < 100000) {
            out.emplace_back(int32_t(std::lround(v.toDouble())));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<AltitudeLue> DecodeAltitudeTexte(const QByteArray& body) {
    const QString text = QString::fromUtf8(body);
    std::optional<int32_t> v;
    const qsizetype p = text.indexOf(QLatin1String("<astergdem>"), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        const qsizetype c =
            text.indexOf(QLatin1String("</astergdem>"), p + 11, Qt::CaseInsensitive);
        if (c < 0)
            return std::nullopt;
        v = nombre(text.mid(p + 11, c - p - 11));
    } else {
        v = nombre(text);
    }
    std::optional<AltitudeLue> r;
    if (v)
        r.emplace(*v == kSansDonnee ? AltitudeLue{} : AltitudeLue{*v});
    return r;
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
    StopSeulement stop(progress);
    const bool parLots = m_modele.contains(QLatin1String("{locations}"));
    const size_t lot = parLots ? kLot : 1;
    for (size_t debut = 0; debut < points.size(); debut += lot) {
        if (progress.stopAsked())
            return false;
        const size_t fin = std::min(points.size(), debut + lot);
        QString url = m_modele;
        if (parLots) {
            QStringList liste;
            for (size_t i = debut; i < fin; ++i)
                liste << degres(points[i].lat) + ',' + degres(points[i].lng);
            url.replace(QLatin1String("{locations}"), liste.join('|'));
        } else {
            url.replace(QLatin1String("{lat}"), degres(points[debut].lat));
            url.replace(QLatin1String("{lng}"), degres(points[debut].lng));
        }
        ReponseHttp r = m_client.Get(QUrl(url), &stop);
        // Public services allow about one request a second and answer 429
        // beyond: wait as they ask (1 s at least, 10 s at most) and ask again.
        for (int essai = 0; essai < kEssais && r.statut == 429; ++essai) {
            if (!attendre(std::clamp(r.reessayerApresS, 1, 10) * 1000, progress))
                return false;
            r = m_client.Get(QUrl(url), &stop);
        }
        if (r.arrete)
            return false;
        if (!r.ok) {
            erreur = r.message();
            return false;
        }
        if (parLots) {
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
    if (it == m_tuiles.end()) {
        std::optional<QByteArray> data;
        const QDir dir(m_dossier);
        for (const QString& essai : {nom, nom.toLower()}) {
            QFile f(dir.filePath(essai));
            const qint64 taille = f.size();
            if ((taille == 1201LL * 1201 * 2 || taille == 3601LL * 3601 * 2) &&
                f.open(QIODevice::ReadOnly)) {
                data = f.readAll();
                if (data->size() != taille)
                    data.reset();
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
    const int cote = data->size() == 1201 * 1201 * 2 ? 1201 : 3601;
    const double la = lat / 100000.0, lo = lng / 100000.0;
    const double fy = (std::floor(la) + 1 - la) * (cote - 1);
    const double fx = (lo - std::floor(lo)) * (cote - 1);
    const int y0 = std::clamp(int(std::floor(fy)), 0, cote - 2);
    const int x0 = std::clamp(int(std::floor(fx)), 0, cote - 2);
    const double dy = fy - y0, dx = fx - x0;
    const auto* b = reinterpret_cast<const uchar*>(data->constData());
    auto echantillon = [&](int y, int x) {
        const size_t i = (size_t(y) * size_t(cote) + size_t(x)) * 2;
        return int(int16_t(uint16_t(b[i] << 8 | b[i + 1])));
    };
    const int a = echantillon(y0, x0), c = echantillon(y0, x0 + 1);
    const int d = echantillon(y0 + 1, x0), e = echantillon(y0 + 1, x0 + 1);
    if (a == kVide || c == kVide || d == kVide || e == kVide)
        return std::nullopt;
    const double v = (a * (1 - dx) + c * dx) * (1 - dy) + (d * (1 - dx) + e * dx) * dy;
    return int32_t(std::lround(v));
}

bool SourceMNT::Altitudes(const std::vector<PointGeo>& points, std::vector<AltitudeLue>& out,
                          Progress& progress, QString& erreur) {
    erreur.clear();
    out.clear();
    out.reserve(points.size());
    progress.setTexteAttente(QStringLiteral("Récupération altitude"));
    progress.MAJProgressBar(0);
    progress.setMax(int32_t(points.size()));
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
void mesure(const GpsTable& g, int32_t& mx, int32_t& mn, int64_t& montee) {
    const int n = g.rows();
    mx = mn = 0;
    montee = 0;
    for (int i = 1; i <= n; ++i) {
        const int32_t a = g.value(3, i);
        if (i == 1 || a > mx)
            mx = a;
        if (i == 1 || a < mn)
            mn = a;
        if (i > 1 && a > g.value(3, i - 1))
            montee += a - g.value(3, i - 1);
    }
}
} // namespace

QString BilanAltitude::Texte() const {
    QString t = QStringLiteral("Points corrigés : %1 / %2").arg(corriges).arg(points);
    if (sansDonnee > 0)
        t += QStringLiteral("\nPoints sans altitude connue (inchangés) : %1").arg(sansDonnee);
    t += QStringLiteral("\nAltitude max : %1 → %2 m").arg(maxAvant).arg(maxApres);
    t += QStringLiteral("\nAltitude min : %1 → %2 m").arg(minAvant).arg(minApres);
    t += QStringLiteral("\nDénivelé positif : %1 → %2 m").arg(monteeAvant).arg(monteeApres);
    return t;
}

std::optional<CorrectionAltitude> CorrigeAltitudes(const GpsTable& gps, SourceAltitude& source,
                                                   Progress& progress, QString& erreur) {
    erreur.clear();
    const int n = gps.rows();
    std::vector<PointGeo> points;
    points.reserve(size_t(n));
    for (int i = 1; i <= n; ++i)
        points.push_back({gps.value(1, i), gps.value(2, i)});
    std::vector<AltitudeLue> alt;
    if (!source.Altitudes(points, alt, progress, erreur))
        return std::nullopt;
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
        const AltitudeLue& a = alt[size_t(i - 1)];
        if (!a) {
            ++c.bilan.sansDonnee;
        } else {
            if (*a != gps.value(3, i))
                ++c.bilan.corriges;
            c.tabGPS.setValue(3, i, *a);
            derniere = *a;
        }
        if (i % 100 == 0 || i == n) {
            progress.MAJProgressBar(i);
            progress.setTexteInfos(QStringLiteral("%1/%2 : %3 m").arg(i).arg(n).arg(derniere));
        }
    }
    mesure(gps, c.bilan.maxAvant, c.bilan.minAvant, c.bilan.monteeAvant);
    mesure(c.tabGPS, c.bilan.maxApres, c.bilan.minApres, c.bilan.monteeApres);
    return c;
}

std::unique_ptr<SourceAltitude> SourceAltitudeReglee(const QString& dossierMNT,
                                                     const QString& service, QString& erreur,
                                                     OptionsHttp options) {
    if (!dossierMNT.trimmed().isEmpty()) {
        if (!QFileInfo(dossierMNT).isDir()) {
            erreur = QStringLiteral("Le dossier d'altitudes (DossierMNT) est introuvable : ") +
                     dossierMNT;
            return nullptr;
        }
        return std::make_unique<SourceMNT>(dossierMNT);
    }
    const bool utilisable =
        service.contains(QLatin1String("{locations}")) ||
        (service.contains(QLatin1String("{lat}")) && service.contains(QLatin1String("{lng}")));
    if (service.trimmed().isEmpty() || !utilisable) {
        erreur = QStringLiteral(
            "Aucun service d'altitude n'est réglé (ServiceAltitude, avec {locations} ou {lat} "
            "et {lng}) : la correction est désactivée.");
        return nullptr;
    }
    return std::make_unique<ServiceAltitudeHttp>(service, options);
}

// --- Storage ---

QString FichierAltitudesOrigine(const QString& cheminBase, int32_t cle) {
    const QString dossier = QDir(DossierDonnees()).filePath(QStringLiteral("altitudes"));
    return QDir(dossier).filePath(
        QStringLiteral("%1_%2.gps").arg(QFileInfo(cheminBase).completeBaseName()).arg(cle));
}

bool EnregistreAltitudes(Database& db, int32_t cle, const GpsTable& gps, QString& texte,
                         QString& erreur) {
    erreur.clear();
    if (cle <= 0) {
        erreur = QStringLiteral("ERR-001.020 Il faut choisir une performance");
        return false;
    }
    Recordset rs =
        db.query(QStringLiteral("SELECT K_GPS FROM STRIVON WHERE K_PRIMAIRE = ?"), {cle});
    if (rs.eof()) {
        erreur = QStringLiteral("La performance %1 n'est pas dans la base : rien n'a été "
                                "enregistré.")
                     .arg(cle);
        return false;
    }
    const QString ancien = rs.text(0);
    rs = Recordset();
    const QString fichier = FichierAltitudesOrigine(db.path(), cle);
    const bool garde = QFileInfo::exists(fichier);
    if (!garde) {
        QDir().mkpath(QFileInfo(fichier).absolutePath());
        QSaveFile f(fichier);
        if (!f.open(QIODevice::WriteOnly) || f.write(ancien.toUtf8()) < 0 || !f.commit()) {
            erreur = QStringLiteral("Impossible de garder les altitudes d'origine dans ") +
                     fichier + QStringLiteral(" : rien n'a été enregistré.");
            return false;
        }
    }
    texte = TexteGPS(gps);
    db.execute(QStringLiteral("UPDATE STRIVON SET K_GPS = ? WHERE K_PRIMAIRE = ?"), {texte, cle});
    if (db.changes() != 1) {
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
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = QStringLiteral("Aucune altitude d'origine n'est gardée pour cette performance.");
        return false;
    }
    texte = QString::fromUtf8(f.readAll());
    f.close();
    LireTexteGPS(texte); // throws when the kept text is not a track
    db.execute(QStringLiteral("UPDATE STRIVON SET K_GPS = ? WHERE K_PRIMAIRE = ?"), {texte, cle});
    if (db.changes() != 1) {
        erreur = QStringLiteral("La performance %1 n'a pas été mise à jour.").arg(cle);
        return false;
    }
    QFile::remove(fichier);
    return true;
}

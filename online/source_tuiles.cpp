/*
 * Turns tile addresses and cache keys into map pictures fetched over HTTP. SourcesCarte holds the
 * three templates and credits from the settings; UrlTuile fills a template with a tile's column,
 * row, level and quadrant key, and TuileDeCle rebuilds a satellite tile from its cache key.
 * VerifieSourcesCache purges the cached files of any source whose template differs from the one
 * recorded in the cache folder. SourceTuilesHttp uses these to write the missing tiles of a mosaic
 * to the cache, or to paint the static street map from tiles kept in m_memoire between calls.
 */
#include "online/source_tuiles.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

SourcesCarte SourcesCarte::Depuis(const Reglages& r) {
    return {r.CarteRue,
            r.CarteRelief,
            r.CarteSatellite,
            r.CarteAttributionRue,
            r.CarteAttributionRelief,
            r.CarteAttributionSatellite};
}

// Statique and Rue share the street template; any other background gets an empty string, which
// both fetching methods below report as having no source set.
QString SourcesCarte::modele(FondCarte fond) const {
    switch (fond) {
    case FondCarte::Statique:
    case FondCarte::Rue:
        return rue;
    case FondCarte::Satellite:
        return satellite;
    case FondCarte::Terrain:
        return relief;
    default:
        return {};
    }
}

QString SourcesCarte::credit(FondCarte fond) const {
    switch (fond) {
    case FondCarte::Statique:
    case FondCarte::Rue:
        return creditRue;
    case FondCarte::Satellite:
        return creditSatellite;
    case FondCarte::Terrain:
        return creditRelief;
    default:
        return {};
    }
}

// Builds one digit per level, from the highest bit down: the column bit adds 1 and the row bit
// adds 2. For x=3, y=1, z=2 the digits are '1' then '3', so the key is "13"; a z of 0 or less
// gives an empty key.
QString CleQuadrant(int x, int y, int z) {
    QString q;
    for (int i = z; i > 0; --i) {
        const int masque = 1 << (i - 1);
        q += QChar('0' + ((x & masque) ? 1 : 0) + ((y & masque) ? 2 : 0));
    }
    return q;
}

QString UrlTuile(const QString& modele, int x, int y, int z) {
    QString url = modele;
    url.replace(QLatin1String("{x}"), QString::number(x));
    url.replace(QLatin1String("{y}"), QString::number(y));
    url.replace(QLatin1String("{z}"), QString::number(z));
    url.replace(QLatin1String("{q}"), CleQuadrant(x, y, z));
    return url;
}

// Keys longer than 31 characters are refused, so z stays at most 30 and the column and row fit in
// an int. Each letter after the 't' is a digit by its index in "qrts": index 1 or 3 sets the
// column bit, and 2 or 3 sets the row bit. For "tsr", z=2; the column goes 1 then 3, and the row 1
// then 2.
std::optional<Tuile> TuileDeCle(const QString& cle) {
    if (cle.size() < 2 || cle[0] != 't' || cle.size() > 31)
        return std::nullopt;
    Tuile t;
    t.z = int(cle.size()) - 1;
    for (qsizetype i = 1; i < cle.size(); ++i) {
        const int d = QStringLiteral("qrts").indexOf(cle[i]);
        if (d < 0)
            return std::nullopt;
        t.colonne = t.colonne * 2 + ((d == 1 || d == 3) ? 1 : 0);
        t.ligne = t.ligne * 2 + ((d == 2 || d == 3) ? 1 : 0);
    }
    return t;
}

namespace {
// Cache file name prefixes of each source: street "lo", terrain "tlo",
// satellite "ad".
const char* const kPrefixes[3] = {"lo", "tlo", "ad"};
} // namespace

// A missing or unreadable marker leaves the known list empty. A marker of fewer than three lines
// then purges every source, and otherwise only a source whose line differs is purged.
bool VerifieSourcesCache(const SourcesCarte& sources) {
    const QDir dir(DossierCache());
    const QString marque = dir.filePath(QStringLiteral("sources.txt"));
    const QStringList actuelles{sources.rue, sources.relief, sources.satellite};
    QStringList connues;
    QFile f(marque);
    if (f.open(QIODevice::ReadOnly))
        connues = QString::fromUtf8(f.readAll()).split('\n');
    f.close();
    if (connues.mid(0, 3) == actuelles)
        return true;
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
        if (connues.value(k) == actuelles[k] && connues.size() >= 3)
            continue;
        const QStringList fichiers = dir.entryList(
            {QString::fromLatin1(kPrefixes[k]) + QStringLiteral("*.png")}, QDir::Files);
        for (const QString& nom : fichiers)
            ok &= QFile::remove(dir.filePath(nom));
    }
    // The marker is rewritten even after a failed removal, through QSaveFile so that a partial
    // write never replaces it; the result is false if any removal or the commit failed.
    QSaveFile s(marque);
    if (s.open(QIODevice::WriteOnly)) {
        s.write(actuelles.join('\n').toUtf8());
        ok &= s.commit();
    } else {
        ok = false;
    }
    return ok;
}

SourceTuilesHttp::SourceTuilesHttp(SourcesCarte sources, Messages& messages, OptionsHttp options)
    : m_sources(std::move(sources)), m_messages(messages), m_client(options) {}

// The kept tiles are cleared so that none fetched through a previous template is drawn again.
void SourceTuilesHttp::setSources(const SourcesCarte& sources) {
    m_sources = sources;
    m_memoire.clear();
}

void SourceTuilesHttp::avertit(const QString& text) {
    m_messages.warning(text);
}

// When r.arrete is set, nothing is returned and nothing is reported; an HTTP failure returns
// nothing and shows the client's message.
std::optional<QByteArray> SourceTuilesHttp::image(const QString& url, Progress& progress) {
    const ReponseHttp r = m_client.Get(QUrl(url), &progress);
    if (r.arrete)
        return std::nullopt;
    if (!r.ok) {
        avertit(r.message());
        return std::nullopt;
    }
    // Only a picture is kept: an error page sent with status 200, or a
    // picture cut short, is not.
    if (ImageTuile(r.corps).isNull()) {
        avertit(QStringLiteral("ERR-003.011(0):recv erreur : la réponse de %1 n'est pas une image")
                    .arg(QUrl(url).host()));
        return std::nullopt;
    }
    return r.corps;
}

// The template comes from the first request only, so every request in the batch is fetched from
// that background's source. The loop stops at the first failed fetch or write, and the tiles
// already written stay in the cache. A satellite request whose key TuileDeCle rejects is skipped
// without failing the batch.
bool SourceTuilesHttp::RecupereTuiles(const std::vector<Demande>& manquantes, Progress& progress) {
    if (manquantes.empty())
        return true;
    const QString modele = m_sources.modele(manquantes.front().fond);
    if (modele.isEmpty()) {
        avertit(
            QStringLiteral("Aucune source n'est réglée pour ce fond de carte : il reste vide."));
        return false;
    }
    progress.setTexteAttente(QStringLiteral("Récupération Carte"));
    progress.MAJProgressBar(0);
    for (const Demande& d : manquantes) {
        if (progress.stopAsked())
            return false;
        Tuile t = d.tuile;
        if (d.fond == FondCarte::Satellite) {
            const std::optional<Tuile> s = TuileDeCle(d.cle);
            if (!s)
                continue;
            t = *s;
        }
        const std::optional<QByteArray> corps =
            image(UrlTuile(modele, t.colonne, t.ligne, t.z), progress);
        if (!corps)
            return false;
        if (!EcrireTuileCache(d.chemin, *corps)) {
            avertit(QStringLiteral("Impossible d'écrire la tuile %1").arg(d.chemin));
            return false;
        }
    }
    return true;
}

std::optional<QImage> SourceTuilesHttp::RecupereCarteStatique(int32_t latCentre, int32_t longCentre,
                                                              int zoom, int width, int height,
                                                              Progress& progress) {
    const QString modele = m_sources.modele(FondCarte::Statique);
    if (modele.isEmpty()) {
        avertit(
            QStringLiteral("Aucune source n'est réglée pour ce fond de carte : il reste vide."));
        return std::nullopt;
    }
    // A zoom above 19 is refused, which keeps 1 << zoom and the world's size in pixels well within
    // int range.
    if (width < 1 || height < 1 || zoom < 0 || zoom > 19)
        return std::nullopt;
    // The world is 256 x 2^zoom pixels; the picture is centred on the centre.
    const double monde = 256.0 * std::ldexp(1.0, zoom);
    // At zoom 0 the world is 256 pixels wide. A centre at longitude 0 gives cx = 180/360*256 =
    // 128, and a 200-pixel width gives gauche = 28, so c0 = 0 and c1 = floor(227/256) = 0: a
    // single column.
    const double cx = (180.0 + longCentre / 100000.0) / 360.0 * monde;
    const double cy = MercY(latCentre / 100000.0) * monde;
    const double gauche = cx - width / 2.0, haut = cy - height / 2.0;
    const int c0 = int(std::floor(gauche / 256)), c1 = int(std::floor((gauche + width - 1) / 256));
    const int r0 = int(std::floor(haut / 256)), r1 = int(std::floor((haut + height - 1) / 256));
    // Only the tiles under the picture, and never a flood of them.
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > 64) {
        avertit(QStringLiteral("La carte demandée est trop grande pour le fond dynamique."));
        return std::nullopt;
    }
    const int n = 1 << zoom;
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    std::map<QString, QImage> gardees;
    bool panneau = false;
    for (int r = r0; r <= r1; ++r) {
        if (r < 0 || r >= n)
            continue;
        for (int c = c0; c <= c1; ++c) {
            // Rows outside 0..n-1 stay white, but columns wrap: c = -1 with n = 4 gives cc = 3,
            // while the tile is still drawn at the unwrapped position c*256 - gauche.
            const int cc = ((c % n) + n) % n;
            const QString url = UrlTuile(modele, cc, r, zoom);
            QImage tuile;
            if (const auto it = m_memoire.find(url); it != m_memoire.end()) {
                tuile = it->second;
            } else {
                if (!panneau) {
                    // The wait panel only when something is fetched.
                    panneau = true;
                    progress.setTexteAttente(QStringLiteral("Récupération Carte"));
                    progress.MAJProgressBar(0);
                }
                if (progress.stopAsked())
                    return std::nullopt;
                const std::optional<QByteArray> corps = image(url, progress);
                if (!corps)
                    return std::nullopt;
                tuile = ImageTuile(*corps);
            }
            // Tiles taken from memory are added too, so a tile this picture reuses survives the
            // replacement of m_memoire; a stop or a failed fetch returns before that replacement
            // and leaves m_memoire as it was.
            gardees.emplace(url, tuile);
            p.drawImage(QPointF(c * 256.0 - gauche, r * 256.0 - haut), tuile);
        }
    }
    // Only the tiles of this picture stay.
    m_memoire = std::move(gardees);
    return img;
}

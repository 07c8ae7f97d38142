#include "trackview/fond_carte.h"

#include "common/runtime_error.h"
#include "controls/graphics.h"
#include "trackview/tile_cache.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include <new>

namespace {
// A Windows-like error code for what the standard library may throw.
RuntimeError depuisStd(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return RuntimeError(7, QStringLiteral("Mémoire insuffisante"));
    return RuntimeError(5, QStringLiteral("Argument ou appel de procédure incorrect"));
}
} // namespace

QImage NouvelleImagePlan(int w, int h, double ratio, QRgb fond) {
    if (w <= 0 || h <= 0)
        return {};
    const int64_t dw = int64_t(w) * int64_t(ratio), dh = int64_t(h) * int64_t(ratio);
    if (dw > 32767 || dh > 32767)
        throw RuntimeError(7, QStringLiteral("Mémoire insuffisante"));
    QImage img(int(dw), int(dh), QImage::Format_RGB32);
    if (img.isNull())
        throw RuntimeError(7, QStringLiteral("Mémoire insuffisante"));
    img.setDevicePixelRatio(ratio);
    img.fill(fond);
    return img;
}

FondDeCarte::FondDeCarte() : m_progress(&m_sansPanneau) {}

void FondDeCarte::setProgress(Progress* progress) {
    m_progress = progress ? progress : &m_sansPanneau;
}

void FondDeCarte::setTileSource(TileSource* source) {
    m_source = source;
    // Other settings may mean other pictures: nothing kept is trusted.
    m_tuiles.clear();
    m_cleFond.reset();
}

void FondDeCarte::Interrompt() {
    m_interrompu = true;
    if (m_source)
        m_source->Stop();
    m_progress->setStopAsked(true);
}

void FondDeCarte::nouveauPlan() {
    *m_plan = NouvelleImagePlan(m_zone.width(), m_zone.height(), m_ratio, kFondPlan);
}

bool FondDeCarte::Dessine(FondCarte fond, const Bornes& b, QSize zone, QSize cadre, double ratio,
                          QImage& plan) {
    m_interrompu = false;
    m_credit.clear();
    // What is known of the background holds while the place (unless a
    // failure is remembered for the background alone) and the background
    // stay the same: a resize, a redraw.
    const auto memeFond = [&](const CleFond& c) {
        return c.fond == fond &&
               (m_echecParFond || (c.b.minLong == b.minLong && c.b.maxLong == b.maxLong &&
                                   c.b.minLat == b.minLat && c.b.maxLat == b.maxLat));
    };
    if (!m_cleFond || !memeFond(*m_cleFond)) {
        m_echecFond = false;
        m_motifDit.clear();
    }
    m_cleFond = CleFond{fond, b};
    m_zone = zone;
    m_cadre = cadre;
    m_ratio = ratio;
    QImage image;
    m_plan = &image;
    bool ok = false;
    try {
        ok = carte(fond, b) && !m_interrompu && !image.isNull();
        if (ok && m_source)
            m_credit = m_source->Attribution(fond == FondCarte::Statique ? FondCarte::Rue : fond);
    } catch (const RuntimeError& e) {
        m_progress->MAJProgressBar(-1);
        m_messages->critical(MessageErreurB(
            QStringLiteral("ERR-001.132 "), e,
            QStringLiteral(") dans Contrôle utilisateur GxTrajet.getGIFMap (ligne "), 10));
        ok = false;
    } catch (const std::exception& e) {
        m_progress->MAJProgressBar(-1);
        m_messages->critical(MessageErreurB(
            QStringLiteral("ERR-001.132 "), depuisStd(e),
            QStringLiteral(") dans Contrôle utilisateur GxTrajet.getGIFMap (ligne "), 10));
        ok = false;
    }
    m_plan = nullptr;
    if (ok)
        plan = image;
    return ok;
}

void FondDeCarte::DessineCredit(QImage& plan, const QFont& police) const {
    // Right-aligned at the plane's bottom on a light band: on one line if it
    // fits, else on two, else smaller; never cut.
    if (m_credit.isEmpty() || plan.isNull())
        return;
    const QRect z(QPoint(0, 0), plan.deviceIndependentSize().toSize());
    const int marge = 2;
    const int largeurMax = z.width() - 2 * marge;
    if (largeurMax <= 0)
        return;
    const QStringList mots = m_credit.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The lines of the credit cut at the blank that best evens two lines.
    auto deuxLignes = [&](const QFontMetrics& fm) {
        QStringList meilleur{m_credit};
        int plusLarge = fm.horizontalAdvance(m_credit);
        for (int i = 1; i < mots.size(); ++i) {
            const QString a = mots.mid(0, i).join(QLatin1Char(' '));
            const QString b = mots.mid(i).join(QLatin1Char(' '));
            const int w = std::max(fm.horizontalAdvance(a), fm.horizontalAdvance(b));
            if (w < plusLarge) {
                plusLarge = w;
                meilleur = {a, b};
            }
        }
        return meilleur;
    };
    auto largeur = [](const QFontMetrics& fm, const QStringList& lignes) {
        int w = 0;
        for (const QString& l : lignes)
            w = std::max(w, fm.horizontalAdvance(l));
        return w;
    };
    QFont f(police);
    QStringList lignes;
    bool trouve = false;
    for (int taille = 9; taille >= 5 && !trouve; --taille) {
        f.setPixelSize(taille);
        const QFontMetrics fm(f);
        for (const QStringList& essai : {QStringList{m_credit}, deuxLignes(fm)}) {
            if (largeur(fm, essai) <= largeurMax) {
                lignes = essai;
                trouve = true;
                break;
            }
        }
    }
    if (!trouve) {
        // A very narrow plane: one word a line at the smallest size, each
        // line squeezed to the width when even that is too wide.
        f.setPixelSize(5);
        lignes = mots;
    }
    const QFontMetrics fm(f);
    const int hl = fm.height();
    const int wBande = std::min(largeur(fm, lignes), largeurMax) + 2 * marge;
    const int hBande = hl * int(lignes.size()) + 1;
    const QRect bande(z.right() + 1 - wBande, z.bottom() + 1 - hBande, wBande, hBande);
    QPainter p(&plan);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(bande, QColor(255, 255, 255, 190));
    p.setPen(QColor(40, 40, 40));
    p.setFont(f);
    for (int i = 0; i < lignes.size(); ++i) {
        const QRect r(bande.left() + marge, bande.top() + hl * i, wBande - 2 * marge, hl);
        const int w = fm.horizontalAdvance(lignes[i]);
        if (w > r.width()) {
            p.save();
            p.translate(r.left(), r.top());
            p.scale(double(r.width()) / w, 1.0);
            p.drawText(QRect(0, 0, w, hl), Qt::AlignRight | Qt::AlignVCenter, lignes[i]);
            p.restore();
        } else {
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, lignes[i]);
        }
    }
}

void FondDeCarte::signaleFond(const QString& pourquoi) {
    // Once for a track and background, however often they are drawn again.
    if (pourquoi == m_motifDit)
        return;
    m_motifDit = pourquoi;
    m_messages->information(pourquoi);
}

void FondDeCarte::signaleSansSource() {
    if (m_sansSourceSignale)
        return;
    m_sansSourceSignale = true;
    const QString text = QStringLiteral(
        "Le téléchargement des cartes n'est pas disponible : le tracé est dessiné sans fond de "
        "carte.");
    m_messages->information(text);
}

bool FondDeCarte::carte(FondCarte fond, const Bornes& b) {
    if (fond == FondCarte::Aucun)
        return false;
    if (m_zone.width() <= 0 || m_zone.height() <= 0)
        return false;
    if (fond != FondCarte::Statique && !DecodageTuilesDisponible()) {
        signaleFond(QStringLiteral("Pas de fond de carte : les images des tuiles (PNG) ne peuvent "
                                   "pas être lues sur ce système."));
        return false;
    }
    if (!AEtendue(b)) {
        signaleFond(QStringLiteral(
            "Pas de fond de carte : tous les points du tracé sont au même endroit."));
        return false;
    }
    if (fond == FondCarte::Statique)
        return carteStatique(b);
    return carteTuiles(fond, b);
}

// "Rue (dynamique)": one map picture of the plane's size, fetched each time.
bool FondDeCarte::carteStatique(const Bornes& b) {
    const QSize z = m_zone;
    const std::optional<CarteStatique> c = CalculeCarteStatique(b, z.width(), z.height());
    if (!c)
        return false;
    if (!m_source) {
        signaleSansSource();
        return false;
    }
    // What failed for this place stays failed until it changes (the
    // reason was given then); the source keeps the tiles it had.
    if (m_echecFond)
        return false;
    const std::optional<QImage> img = m_source->RecupereCarteStatique(
        c->latCentre, c->longCentre, c->zoomEntier, z.width(), z.height(), *m_progress);
    m_progress->MAJProgressBar(-1);
    if (m_interrompu)
        return false;
    if (!img || img->isNull()) {
        m_echecFond = true;
        return false;
    }
    nouveauPlan();
    const int u = c->agrandi;
    DrawStretchedPicture(*m_plan, *img, Arrondi(-u / 2.0), Arrondi(-u / 2.0), z.width() + u,
                         z.height() + u, Arrondi(z.width() + u / 2.0),
                         Arrondi(z.height() + u / 2.0));
    return true;
}

// The cached backgrounds: a mosaic of tiles, the missing ones fetched first.
bool FondDeCarte::carteTuiles(FondCarte fond, const Bornes& b) {
    const QSize z = m_zone;
    const std::optional<Mosaique> m = CalculeMosaique(fond, b);
    if (!m)
        return false;
    const std::optional<PlacementMosaique> pl =
        PlaceMosaique(b, m->premiere, z.width(), z.height(), m_cadre.width(), m_cadre.height());
    if (!pl) {
        signaleFond(QStringLiteral(
            "Pas de fond de carte : les tuiles ne peuvent pas être placées sur ce plan."));
        return false;
    }
    const std::vector<TuileMosaique> tuiles = TuilesDuPlan(*m, *pl, z.width(), z.height());
    const QString dossier = DossierCache() + QLatin1Char('/');
    // The memory keeps only the tiles of this drawing, while their files
    // stay in the cache (a purged cache is fetched again).
    std::map<QString, QImage> gardees;
    std::vector<TileSource::Demande> manquantes;
    for (const TuileMosaique& t : tuiles) {
        if (t.nom.isEmpty())
            continue;
        const QString chemin = dossier + t.nom;
        if (!QFileInfo::exists(chemin)) {
            manquantes.push_back({fond, t.tuile, t.cle, chemin});
            continue;
        }
        if (const auto it = m_tuiles.find(chemin); it != m_tuiles.end())
            gardees.emplace(chemin, it->second);
    }
    m_tuiles = std::move(gardees);
    if (!manquantes.empty()) {
        if (!m_source) {
            signaleSansSource();
            return false;
        }
        if (m_echecFond)
            return false;
        const bool ok = m_source->RecupereTuiles(manquantes, *m_progress);
        m_progress->MAJProgressBar(-1);
        if (m_interrompu)
            return false;
        if (!ok) {
            m_echecFond = true;
            return false;
        }
    }
    return DrawGoogleCarte(*m, *pl, tuiles, dossier);
}

bool FondDeCarte::DrawGoogleCarte(const Mosaique& m, const PlacementMosaique& pl,
                                  const std::vector<TuileMosaique>& tuiles,
                                  const QString& dossier) {
    // The plane picture has the plane's own size, whatever the screen.
    nouveauPlan();
    if (m_plan->isNull())
        return false;
    const int q = pl.q;
    QPainter p(m_plan);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const TuileMosaique& t : tuiles) {
        if (t.nom.isEmpty())
            continue;
        const QString chemin = dossier + t.nom;
        QImage tuile;
        if (const auto it = m_tuiles.find(chemin); it != m_tuiles.end()) {
            tuile = it->second;
        } else {
            tuile = LireTuileCache(chemin);
            if (!tuile.isNull())
                m_tuiles.emplace(chemin, tuile);
        }
        if (tuile.isNull()) {
            p.end();
            m_tuiles.clear();
            const QString text = QStringLiteral(
                "ERR-001.132 : Erreur de téléchargement des images, voulez-vous vider le cache "
                "des images");
            if (m_messages->ask(Messages::Icon::Critical, text,
                                QStringLiteral("Erreur format image")))
                ViderCache(*m_messages);
            return true;
        }
        // Scaled to (q - 1) x (q - 1) with its outer one-pixel ring dropped,
        // then stretched over one q x q step of the mosaic: the source
        // rectangle says the same without making the scaled picture.
        const double i = double(t.colonne - m.colonne0), j = double(t.ligne - m.ligne0);
        const double bx = double(tuile.width()) / (q - 1), by = double(tuile.height()) / (q - 1);
        p.drawImage(QRectF(pl.ox + q * i, pl.oy + q * j, q, q), tuile,
                    QRectF(bx, by, tuile.width() - 2 * bx, tuile.height() - 2 * by));
    }
    return true;
}

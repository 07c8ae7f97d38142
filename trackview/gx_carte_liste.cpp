#include "trackview/gx_carte_liste.h"

#include "common/runtime_error.h"
#include "controls/gx_attente.h"
#include "trackview/trait_carte.h"
#include "trackview/vue_carte.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// How long the view rests before it is drawn again after the wheel or a
// drag (a few steps of the wheel make one drawing).
constexpr int kAttenteMs = 250;
// How far the pointer goes, pressed, before it drags the map rather than
// clicks.
constexpr double kGlissement = 4;
// A step of the wheel (120 eighths of a degree) zooms by the square root of
// two: two steps, twice as close.
constexpr double kZoomParCran = 1.4142135623730951;
} // namespace

GxCarteListe::GxCarteListe(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
    m_attente = new GxAttente(this);
    m_attente->setObjectName(QStringLiteral("GxAttente"));
    m_attente->setSupport(this);
    m_attente->hide();
    m_fond.setProgress(m_attente);
    // A failed fetch is not asked for again at each move of the map.
    m_fond.setEchecParFond(true);
    m_minuterie.setSingleShot(true);
    connect(&m_minuterie, &QTimer::timeout, this, [this] { Dessine(); });
}

GxCarteListe::~GxCarteListe() = default;

void GxCarteListe::setMessages(Messages* messages) {
    m_messages = messages ? messages : &AucunMessage();
    m_fond.setMessages(m_messages);
}

void GxCarteListe::setSorties(std::vector<SortieCarte> sorties, LecteurTraces lecteur) {
    m_sorties = std::move(sorties);
    m_lecteur = std::move(lecteur);
    m_choix.reset();
    m_lectureEnEchec = false;
    m_tout.reset();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_tout = MesureTraces(m_sorties, m_lecteur);
    } catch (const RuntimeError& e) {
        m_lectureEnEchec = true;
        m_messages->warning(QStringLiteral("Les tracés n'ont pas pu être lus : ") +
                            QString::number(e.number) + " (" + e.description + ")");
    }
    QApplication::restoreOverrideCursor();
    ToutVoir();
}

void GxCarteListe::setFond(FondCarte fond) {
    if (fond == m_typeFond)
        return;
    m_typeFond = fond;
    prevoitDessin(0);
}

void GxCarteListe::setVue(const Bornes& vue) {
    m_vue = vue;
    m_apercu.reset();
    prevoitDessin(0);
}

void GxCarteListe::ToutVoir() {
    // Without a track, a small area about the origin: the plain plane.
    setVue(BornesAvecMarge(m_tout.value_or(Bornes{})));
}

void GxCarteListe::Zoom(QPointF pointeur, double facteur) {
    const Bornes avant = m_vue;
    m_vue = BornesZoom(m_vue, size(), pointeur, facteur);
    // The picture scaled about the pointer by the share the view really
    // changed (it keeps to the world's limits).
    const Projection pa = CalculeProjection(avant, width(), height());
    const Projection pn = CalculeProjection(m_vue, width(), height());
    if (pa.valide() && pn.valide()) {
        const double f = pa.s / pn.s;
        const PlaceCarte ici = PlaceDuPixel(pa, pointeur);
        const QPointF apres = PixelExact(pn, ici.lat, ici.lon);
        QTransform t;
        t.translate(apres.x(), apres.y());
        t.scale(f, f);
        t.translate(-pointeur.x(), -pointeur.y());
        m_apercu = m_apercu * t;
    }
    update();
    prevoitDessin(kAttenteMs);
}

void GxCarteListe::Deplace(QPointF decalage) {
    m_vue = BornesDeplacees(m_vue, size(), decalage);
    m_apercu = m_apercu * QTransform::fromTranslate(decalage.x(), decalage.y());
    update();
    prevoitDessin(kAttenteMs);
}

void GxCarteListe::prevoitDessin(int delaiMs) {
    m_aDessiner = true;
    m_minuterie.start(delaiMs);
}

double GxCarteListe::ratio() const {
    return std::max(1.0, std::round(devicePixelRatioF()));
}

void GxCarteListe::Dessine() {
    m_minuterie.stop();
    if (!m_aDessiner)
        return;
    if (m_enCours) {
        // Asked while the background of a drawing is fetched: that fetch
        // stops, and the drawing starts over on the view as it is now.
        m_redemande = true;
        m_fond.Interrompt();
        return;
    }
    m_enCours = true;
    do {
        m_redemande = false;
        m_aDessiner = false;
        dessineUneFois();
    } while (m_redemande);
    m_enCours = false;
    update();
}

void GxCarteListe::dessineUneFois() {
    if (width() <= 0 || height() <= 0)
        return;
    const Bornes vue = m_vue;
    // Tracks that could not be read are not asked for again.
    static const LecteurTraces aucun = [](const std::vector<int64_t>&,
                                          const LecturePositionsCarte&) {};
    const LecteurTraces& lecteur = m_lectureEnEchec || !m_lecteur ? aucun : m_lecteur;
    std::unique_ptr<CarteListe> dessin;
    try {
        dessin =
            DessineCarteListe(m_fond, m_typeFond, vue, size(), ratio(), m_sorties, lecteur, true);
    } catch (const RuntimeError& e) {
        // The tracks stay unread until other outings are given.
        m_lectureEnEchec = true;
        m_messages->warning(QStringLiteral("Les tracés n'ont pas pu être lus : ") +
                            QString::number(e.number) + " (" + e.description + ")");
        return;
    }
    if (!dessin || m_redemande)
        return;
    // The view may have moved while the tiles came: the picture is placed
    // for it until it is drawn again.
    m_dessin = std::move(dessin);
    m_apercu.reset();
    if (!(m_vue.minLong == vue.minLong && m_vue.maxLong == vue.maxLong &&
          m_vue.minLat == vue.minLat && m_vue.maxLat == vue.maxLat))
        prevoitDessin(0);
    montreChoix();
}

void GxCarteListe::setChoix(std::optional<size_t> sortie) {
    if (sortie && *sortie >= m_sorties.size())
        sortie.reset();
    m_choix = sortie;
    montreChoix();
    update();
}

void GxCarteListe::montreChoix() {
    if (!m_dessin)
        return;
    m_image = m_dessin->image();
    if (!m_choix || !m_lecteur || m_lectureEnEchec)
        return;
    // The chosen track read again alone and drawn over the others: a light
    // casing, then its colour, opaque.
    const SortieCarte& s = m_sorties[*m_choix];
    const Projection& p = m_dessin->projection();
    const double k = ratio();
    std::vector<QPoint> pixels;
    try {
        m_lecteur({s.cle}, [&](int64_t, const std::vector<PositionGPS>& positions) {
            for (const PositionGPS& pos : positions) {
                const QPointF q = PixelExact(p, pos.lat, pos.lon) * k;
                const QPoint pixel(int(std::lround(std::clamp(q.x(), -1e8, 1e8))),
                                   int(std::lround(std::clamp(q.y(), -1e8, 1e8))));
                if (pixels.empty() || pixel != pixels.back())
                    pixels.push_back(pixel);
            }
        });
    } catch (const RuntimeError&) {
        return; // the map stays as drawn
    }
    RedresseTrait(pixels, 0.35);
    TraitTransparent(m_image, pixels, 0xffffffffu, 0.85, 5 * k);
    TraitTransparent(m_image, pixels, s.couleur, 1, 2.5 * k);
}

std::optional<size_t> GxCarteListe::SortieSous(QPoint point) const {
    if (!m_dessin || !m_apercu.isIdentity())
        return std::nullopt;
    const std::optional<int> i = m_dessin->TraceSous(point);
    if (!i || *i < 0 || size_t(*i) >= m_sorties.size())
        return std::nullopt;
    return size_t(*i);
}

void GxCarteListe::paintEvent(QPaintEvent*) {
    // The drawing itself waits for its timer: it may fetch tiles, which
    // serves events, never from inside a paint.
    QPainter p(this);
    if (m_image.isNull() || !m_apercu.isIdentity())
        p.fillRect(rect(), QColor::fromRgb(kFondPlan));
    if (m_image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(m_apercu);
    p.drawImage(QPointF(0, 0), m_image);
}

void GxCarteListe::resizeEvent(QResizeEvent*) {
    prevoitDessin(m_image.isNull() ? 0 : kAttenteMs);
}

void GxCarteListe::wheelEvent(QWheelEvent* event) {
    const double crans = event->angleDelta().y() / 120.0;
    if (crans != 0)
        Zoom(event->position(), std::pow(kZoomParCran, crans));
    event->accept();
}

void GxCarteListe::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_appui = event->position();
    m_dernier = event->position();
    m_glisse = false;
}

void GxCarteListe::mouseMoveEvent(QMouseEvent* event) {
    if (!m_appui || !(event->buttons() & Qt::LeftButton)) {
        survole(event->position().toPoint());
        return;
    }
    const QPointF ici = event->position();
    if (!m_glisse) {
        const QPointF d = ici - *m_appui;
        if (std::hypot(d.x(), d.y()) < kGlissement)
            return;
        m_glisse = true;
        setCursor(Qt::ClosedHandCursor);
    }
    Deplace(ici - m_dernier);
    m_dernier = ici;
}

void GxCarteListe::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_appui)
        return;
    const bool glisse = m_glisse;
    m_appui.reset();
    m_glisse = false;
    setCursor(Qt::OpenHandCursor);
    if (glisse) {
        Dessine(); // the map where the drag left it
        return;
    }
    const std::optional<size_t> i = SortieSous(event->position().toPoint());
    if (!i)
        return;
    setChoix(i);
    emit ChoixSortie(int(*i));
}

void GxCarteListe::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<size_t> i = SortieSous(event->position().toPoint()))
        emit DoubleClicSortie(int(*i));
}

void GxCarteListe::leaveEvent(QEvent*) {
    if (m_survol != -1) {
        m_survol = -1;
        emit Survol(-1);
    }
}

void GxCarteListe::survole(QPoint point) {
    const std::optional<size_t> i = SortieSous(point);
    const int n = i ? int(*i) : -1;
    setCursor(i ? Qt::PointingHandCursor : Qt::OpenHandCursor);
    if (n == m_survol)
        return;
    m_survol = n;
    emit Survol(n);
}

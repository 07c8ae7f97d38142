/*
 * Wraps the track drawing as a Qt control: it keeps the drawing's size and pixel ratio in step
 * with the widget, paints it with a focus mark, and turns mouse and keys into profile readings,
 * background changes and a pop-up menu that saves the plane's picture. The menu, the background
 * change and the redraw after a resize all do nothing while Dessine() is false.
 */
#include "trackview/gx_trajet.h"

#include "controls/gx_attente.h"
#include "controls/gx_surface.h"
#include "trackfiles/file_dialog.h"
#include "trackview/tile_cache.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

GxTrajet::GxTrajet(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The wait panel of map downloads, centred on the plane.
    m_attente = new GxAttente(this);
    m_attente->setObjectName(QStringLiteral("GxAttente"));
    m_attente->setSupport(this);
    m_attente->hide();
    setProgress(m_attente);
    setTaille(width(), height(), devicePixelRatioF());
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuTrajet"));
    m_menu->addAction(QStringLiteral("Enregistrer l'image"), this,
                      [this] { mnuEnregistrerImage_Click(); });
}

GxTrajet::~GxTrajet() = default;

void GxTrajet::setButtonStyle(int style) {
    m_attente->setButtonStyle(style);
}

void GxTrajet::aRepeindre() {
    update();
}

void GxTrajet::avantDessin() {
    // The ratio is rounded to a whole number, at least 1: 1.25 gives 1, 1.5 gives 2 and 0.75 gives
    // 1. The size is set again only when the width, the height or that ratio changed.
    const double ratio = std::max(1.0, std::round(devicePixelRatioF()));
    if (largeur() != width() || hauteur() != height() || ratioPixels() != ratio)
        setTaille(width(), height(), ratio);
}

void GxTrajet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Peindre(p);
    if (hasFocus())
        DessineMarqueClavier(p, rect().adjusted(2, 2, -2, -2), palette());
}

void GxTrajet::resizeEvent(QResizeEvent*) {
    setTaille(width(), height(), devicePixelRatioF());
    // A drawn view is drawn again at its new size once the resizing settles.
    if (Dessine() && !m_redessinPrevu) {
        m_redessinPrevu = true;
        QTimer::singleShot(0, this, [this] {
            m_redessinPrevu = false;
            if (Dessine())
                DrawTrajet();
        });
    }
}

void GxTrajet::mouseMoveEvent(QMouseEvent* event) {
    const QRect za = zoneProfil();
    const QPointF pos = event->position();
    if (!za.contains(pos.toPoint()))
        return;
    // The pointer is taken relative to the profile's top left corner. When PointeurProfil gives
    // nothing, no MouseMove is raised.
    const std::optional<QPointF> ev = PointeurProfil(pos.x() - za.left(), pos.y() - za.top());
    if (ev)
        emit MouseMove(float(ev->x()), float(ev->y()));
}

void GxTrajet::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton || !Dessine() ||
        !zonePlan().contains(event->position().toPoint()))
        return;
    m_menu->popup(event->globalPosition().toPoint());
}

void GxTrajet::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out, so only Shift counts. Ctrl+Shift+F10 does not open the menu.
    const bool shiftF10 = event->key() == Qt::Key_F10 &&
                          (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    // Other keys, or any key while nothing is drawn, get the default handling.
    if ((event->key() != Qt::Key_Menu && !shiftF10) || !Dessine()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Opened over the plane, where a right click would open it.
    m_menu->popup(mapToGlobal(zonePlan().center()));
}

void GxTrajet::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !zonePlan().contains(event->position().toPoint()))
        return;
    ChangeFond();
}

void GxTrajet::ChangeFond() {
    if (!Dessine())
        return;
    // The plane is drawn with the new background before ChangePlan reports it.
    TrajetPlan = FondSuivant(TrajetPlan, DecodageTuilesDisponible());
    DrawTrajet();
    emit ChangePlan(int(TrajetPlan));
}

void GxTrajet::mnuEnregistrerImage_Click() {
    if (!m_dialogue)
        return;
    // Only BMP is offered, so a save from the menu writes BMP unless the typed name ends in .png.
    // The name is cleared so no earlier one is proposed.
    m_dialogue->Filter = QStringLiteral("Fichier BITMAP (*.bmp)|*.bmp|");
    m_dialogue->FilterIndex = 1;
    m_dialogue->Flags = DialogueFichier::kDemanderEcrasement;
    m_dialogue->FileName.clear();
    if (!m_dialogue->ShowSave() || m_dialogue->FileName.isEmpty())
        return;
    EnregistrerImage(m_dialogue->FileName);
}

bool GxTrajet::EnregistrerImage(const QString& path) {
    const bool png = path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    // The format follows the extension alone: "a.PNG" writes PNG, while "a.jpg" writes BMP data.
    if (ImagePlanEcran().save(path, png ? "PNG" : "BMP"))
        return true;
    const QString text = QStringLiteral("Impossible d'enregistrer l'image : ") + path;
    messages()->warning(text);
    return false;
}

/*
 * Holds the outings and the month shown, lays the month out on each drawing, and maps the pointer
 * and clicks to outings through that layout. Changing the outings, the month or the size clears
 * the pointed outing and redraws. Survol and the cursor change only when the outing under the
 * pointer changes.
 */
#include "browser/gx_calendrier.h"

#include "common/bilan_periodes.h"
#include "controls/graphics.h"

#include <QMouseEvent>

GxCalendrier::GxCalendrier(QWidget* parent) : GxSurface(parent) {
    setMouseTracking(true);
    m_font = PoliceControles(this);
    const QDate aujourdhui = QDate::currentDate();
    m_annee = aujourdhui.year();
    m_mois = aujourdhui.month();
}

void GxCalendrier::setSorties(std::vector<SortieRecord> sorties, bool nautique) {
    m_sorties = std::move(sorties);
    m_nautique = nautique;
    QDate derniere;
    // Invalid dates are skipped. A default QDate is invalid, so the first valid date is taken, and
    // later ones only when more recent.
    for (const SortieRecord& s : m_sorties)
        if (const QDate jour = JourStocke(s.date); jour.isValid() && jour > derniere)
            derniere = jour;
    if (!derniere.isValid())
        derniere = QDate::currentDate();
    setMois(derniere.year(), derniere.month());
}

void GxCalendrier::setMois(int annee, int mois) {
    // An impossible month such as 13 is ignored, and the month shown stays.
    if (!QDate(annee, mois, 1).isValid())
        return;
    m_annee = annee;
    m_mois = mois;
    m_pointee.reset();
    Redessine();
}

void GxCalendrier::MoisPrecedent() {
    // addMonths crosses years: January 2024 goes back to December 2023.
    const QDate d = QDate(m_annee, m_mois, 1).addMonths(-1);
    setMois(d.year(), d.month());
}

void GxCalendrier::MoisSuivant() {
    const QDate d = QDate(m_annee, m_mois, 1).addMonths(1);
    setMois(d.year(), d.month());
}

void GxCalendrier::Dessine() {
    m_page = MiseEnPageMois(CalculeCalendrier(m_sorties, m_annee, m_mois), m_sorties, m_annee,
                            m_mois, m_nautique, size(), MesurePolice(m_font));
    DessineCalendrier(m_surface, m_page, m_font);
}

QImage GxCalendrier::Image() const {
    return ImageCalendrier(m_sorties, m_annee, m_mois, m_nautique, size());
}

QString GxCalendrier::TexteSortie(size_t i) const {
    return i < m_sorties.size() ? DescriptionSortie(m_sorties[i], m_nautique) : QString();
}

void GxCalendrier::resizeEvent(QResizeEvent* event) {
    GxSurface::resizeEvent(event);
    m_pointee.reset();
    Redessine();
}

void GxCalendrier::pointe(std::optional<size_t> sortie) {
    if (sortie == m_pointee)
        return;
    m_pointee = sortie;
    setCursor(sortie ? Qt::PointingHandCursor : Qt::ArrowCursor);
    emit Survol(sortie ? TexteSortie(*sortie) : QString());
}

void GxCalendrier::mouseMoveEvent(QMouseEvent* event) {
    pointe(SortieSous(m_page, event->position().toPoint()));
}

void GxCalendrier::leaveEvent(QEvent*) {
    pointe(std::nullopt);
}

void GxCalendrier::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit MouseRight(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The index is into m_sorties, from which the layout was built in Dessine.
    if (const std::optional<size_t> i = SortieSous(m_page, event->position().toPoint()))
        emit ChoixSortie(m_sorties[*i].cle);
}

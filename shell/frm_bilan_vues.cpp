// The Bilan dialog's two other views of the rows: « Calendrier », a month of
// outings with the weeks' totals (previous and next month; a click on an
// outing shows it in the main window), and « Année contre année », the
// distance, time or climb of each year summed day by day.
#include "shell/frm_bilan.h"

#include "browser/gx_annee_contre_annee.h"
#include "browser/gx_bilan.h"
#include "browser/gx_calendrier.h"
#include "browser/gx_grid.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "listing/calendrier.h"

#include <QApplication>
#include <QDate>

#include <algorithm>

namespace {
// The first row as frm_bilan.cpp lays it out.
constexpr int Marge = 8;
constexpr int HauteurCombo = 21;
constexpr int LargeurVue = 150;

const QString AideCalendrier = QStringLiteral("Clic sur une sortie : l'afficher dans la liste");

MesureCumul mesureCumul(const GxCombo* c) {
    switch (c->Item()) {
    case 2:
        return MesureCumul::Temps;
    case 3:
        return MesureCumul::Montee;
    default:
        return MesureCumul::Distance;
    }
}
} // namespace

void frmBilan::construitVues(int theme) {
    m_lblVue = new GxLabel(QStringLiteral("Vue"), this);
    cboVue = new GxCombo(this);
    cboVue->setObjectName("cboVue");
    for (const char* t : {"Bilan", "Calendrier", "Année contre année"})
        cboVue->AddItem(QString::fromUtf8(t));
    cboVue->setItem(1);
    cboVue->setButtonStyle(theme);

    cmdMoisPrecedent = new GxButton(QString(), this);
    cmdMoisPrecedent->setObjectName("cmdMoisPrecedent");
    cmdMoisPrecedent->setGxArrowDirection(3);
    cmdMoisSuivant = new GxButton(QString(), this);
    cmdMoisSuivant->setObjectName("cmdMoisSuivant");
    cmdMoisSuivant->setGxArrowDirection(4);
    for (auto [bouton, texte] : {std::pair{cmdMoisPrecedent, "Mois précédent"},
                                 std::pair{cmdMoisSuivant, "Mois suivant"}}) {
        bouton->setButtonTheme(theme);
        bouton->setToolTip(QString::fromUtf8(texte));
        bouton->setAccessibleName(QString::fromUtf8(texte));
    }
    m_lblCumul = new GxLabel(QStringLiteral("Mesure"), this);
    cboCumul = new GxCombo(this);
    cboCumul->setObjectName("cboCumul");
    for (const char* t : {"Distance", "Temps", "Montée"})
        cboCumul->AddItem(QString::fromUtf8(t));
    cboCumul->setItem(1);
    cboCumul->setButtonStyle(theme);

    GxCalendrier1 = new GxCalendrier(this);
    GxCalendrier1->setObjectName("GxCalendrier1");
    GxAnnees1 = new GxAnneeContreAnnee(this);
    GxAnnees1->setObjectName("GxAnnees1");

    connect(cboVue, &GxCombo::Change, this, [this] { changeVue(); });
    connect(cmdMoisPrecedent, &GxButton::Click, GxCalendrier1, &GxCalendrier::MoisPrecedent);
    connect(cmdMoisSuivant, &GxButton::Click, GxCalendrier1, &GxCalendrier::MoisSuivant);
    connect(cboCumul, &GxCombo::Change, this, [this] { recalculeAnnees(); });
    connect(GxCalendrier1, &GxCalendrier::ChoixSortie, this, &frmBilan::AfficheLaSortie);
    connect(GxCalendrier1, &GxCalendrier::Survol, this, [this](const QString& texte) {
        GxStatusBar1->setPanelText(1, texte.isEmpty() ? AideCalendrier : texte);
    });
    connect(GxCalendrier1, &GxCalendrier::MouseRight, this, &frmBilan::montreMenu);
    connect(GxAnnees1, &GxAnneeContreAnnee::MouseRight, this, &frmBilan::montreMenu);
    montreVue();
}

frmBilan::Vue frmBilan::vue() const {
    switch (cboVue ? cboVue->Item() : 1) {
    case 2:
        return Vue::Calendrier;
    case 3:
        return Vue::Annees;
    default:
        return Vue::Bilan;
    }
}

const std::vector<SortieRecord>& frmBilan::sorties() {
    if (!m_sortiesLues) {
        m_sorties = SortiesDeLaGrille(m_lignes);
        m_sortiesLues = true;
    }
    return m_sorties;
}

void frmBilan::montreVue() {
    const Vue v = vue();
    const std::initializer_list<QWidget*> bilan{m_lblPeriode, cboPeriode, m_lblMesure, cboMesure,
                                                chkParSport,  GxBilan1,   GxGridBilan};
    const std::initializer_list<QWidget*> calendrier{cmdMoisPrecedent, cmdMoisSuivant,
                                                     GxCalendrier1};
    const std::initializer_list<QWidget*> annees{m_lblCumul, cboCumul, GxAnnees1};
    for (QWidget* w : bilan)
        w->setVisible(v == Vue::Bilan);
    for (QWidget* w : calendrier)
        w->setVisible(v == Vue::Calendrier);
    for (QWidget* w : annees)
        w->setVisible(v == Vue::Annees);
}

void frmBilan::changeVue() {
    montreVue();
    if (vue() == Vue::Calendrier) {
        // The rows are read once; the month shown stays from one visit to the next.
        if (GxCalendrier1->sorties().empty() && !sorties().empty())
            GxCalendrier1->setSorties(sorties(), m_nautique);
        GxStatusBar1->setPanelText(1, AideCalendrier);
    } else if (vue() == Vue::Annees) {
        recalculeAnnees();
        GxStatusBar1->setPanelText(1, QString());
    } else {
        recalcule();
    }
    place();
}

void frmBilan::recalculeAnnees() {
    const MesureCumul mesure = mesureCumul(cboCumul);
    sorties();
    if (mesure == MesureCumul::Montee && !m_monteesLues && m_db) {
        // The climbs come from the stored tracks, read once.
        m_monteesLues = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            LitMontees(*m_db, m_sorties);
        } catch (const RuntimeError& e) {
            m_messages.warning(QStringLiteral("Les montées n'ont pas pu être lues : ") +
                               QString::number(e.number) + " (" + e.description + ")");
        }
        QApplication::restoreOverrideCursor();
    }
    GxAnnees1->setCourbes(CumulsParAnnee(m_sorties, mesure),
                          {mesure, m_nautique, QDate::currentDate().year()});
}

int frmBilan::placeChoixVue() {
    m_lblVue->move(Marge, Marge + 3);
    const int x = Marge + m_lblVue->width() + 6;
    cboVue->setGeometry(x, Marge, LargeurVue, HauteurCombo);
    cboVue->raise(); // its list opens over the view
    return x + LargeurVue + 3 * Marge;
}

void frmBilan::placeVues(int x) {
    const int W = width(), H = height();
    cmdFermer->setGeometry(W - Marge - 75, Marge, 75, HauteurCombo);
    if (vue() == Vue::Calendrier) {
        cmdMoisPrecedent->setGeometry(x, Marge, 25, HauteurCombo);
        cmdMoisSuivant->setGeometry(x + 25 + 4, Marge, 25, HauteurCombo);
    } else {
        m_lblCumul->move(x, Marge + 3);
        x += m_lblCumul->width() + 6;
        cboCumul->setGeometry(x, Marge, 105, HauteurCombo);
        cboCumul->raise();
    }
    const int haut = 2 * Marge + HauteurCombo;
    const int bas = H - GxStatusBar::kHauteur - Marge;
    const QRect zone(Marge, haut, W - 2 * Marge, std::max(120, bas - haut));
    GxCalendrier1->setGeometry(zone);
    GxAnnees1->setGeometry(zone);
}

void frmBilan::AfficheLaSortie(qint64 cle) {
    emit AfficheSortie(cle);
    accept();
}

QImage frmBilan::imageVue() const {
    switch (vue()) {
    case Vue::Calendrier:
        return GxCalendrier1->Image();
    case Vue::Annees:
        return GxAnnees1->Image();
    case Vue::Bilan:
        break;
    }
    return GxBilan1->Image();
}

QString frmBilan::nomImageVue() const {
    switch (vue()) {
    case Vue::Calendrier:
        return QStringLiteral("Calendrier %1-%2.png")
            .arg(GxCalendrier1->annee())
            .arg(GxCalendrier1->mois(), 2, 10, QLatin1Char('0'));
    case Vue::Annees:
        return QStringLiteral("Année contre année.png");
    case Vue::Bilan:
        break;
    }
    return QStringLiteral("Bilan.png");
}

/*
 * Builds the list map dialog. The constructor turns the grid rows into outings once, gives each
 * one a colour, and hands them to GxCarteListe; when a database is there it also passes a reader
 * of their stored positions. The map reports hover and clicks as indices in that same order, and
 * survol and ChoisitSortie turn those indices back into outings for the status line and the
 * AfficheSortie signal. The background combo acts on the map, Tout voir refits the map, and Fermer
 * closes the dialog. place lays everything out again on each resize.
 */
#include "shell/frm_carte_liste.h"

#include "common/messages.h"
#include "common/settings.h"
#include "common/shared_tables.h"
#include "controls/graphics.h"
#include "controls/gx_attente.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "database/stored_track.h"
#include "shell/placement.h"
#include "trackview/choix_fond.h"
#include "trackview/gx_carte_liste.h"

#include <algorithm>

namespace {
constexpr int Marge = 8;
constexpr int HauteurCombo = 21;
} // namespace

frmCarteListe::frmCarteListe(const GrilleDonnees& lignes, Database* db, TileSource* source,
                             const Reglages& reglages, Messages& messages, QWidget* parent)
    : QDialog(parent), m_sorties(SortiesDeLaGrille(lignes)), m_nautique(reglages.UniteNautique) {
    setWindowTitle(QStringLiteral("Carte de la liste"));
    setModal(true);
    // A button style outside 1..3 falls back to 1.
    const int theme =
        reglages.ButtonStyle >= 1 && reglages.ButtonStyle <= 3 ? reglages.ButtonStyle : 1;
    m_lblFond = new GxLabel(QStringLiteral("Fond"), this);
    cboFond = new GxCombo(this);
    cboFond->setObjectName("cboFond");
    RemplitFonds(cboFond);
    cboFond->setButtonStyle(theme);
    cmdToutVoir = new GxButton(QStringLiteral("Tout voir"), this);
    cmdToutVoir->setObjectName("cmdToutVoir");
    cmdToutVoir->setButtonTheme(theme);
    cmdFermer = new GxButton(QStringLiteral("Fermer"), this);
    cmdFermer->setObjectName("cmdFermer");
    cmdFermer->setButtonTheme(theme);
    GxCarteListe1 = new GxCarteListe(this);
    GxCarteListe1->setObjectName("GxCarteListe1");
    GxCarteListe1->setAccessibleName(QStringLiteral("Carte de la liste"));
    GxCarteListe1->setMessages(&messages);
    GxCarteListe1->setTileSource(source);
    GxCarteListe1->attente()->setButtonStyle(theme);
    GxStatusBar1 = new GxStatusBar(this);
    GxStatusBar1->AddPanel(2000, 0);

    // The outings in their type's colour; without a type, the track colour.
    const CouleurRGB trace = TabCouleurTrajet[size_t(std::clamp<int>(reglages.TrajetCol, 1, 9))];
    std::vector<SortieCarte> sortiesCarte;
    sortiesCarte.reserve(m_sorties.size());
    for (const SortieRecord& s : m_sorties)
        sortiesCarte.push_back(
            {s.cle,
             s.couleurConnue ? CouleurDepuisLong(s.couleur) : RGB(trace.r, trace.g, trace.b),
             {}});
    // Without a database the reader stays empty, and no track is read.
    LecteurTraces lecteur;
    if (db)
        lecteur = [db](const std::vector<int64_t>& cles, const LecturePositionsCarte& lu) {
            ParcourtPositions(*db, cles, lu);
        };
    GxCarteListe1->setSorties(std::move(sortiesCarte), lecteur);
    // Counted once setSorties has returned: an outing whose extent is still unset counts as having
    // no track.
    m_avecTrace =
        int(std::count_if(GxCarteListe1->sorties().begin(), GxCarteListe1->sorties().end(),
                          [](const SortieCarte& s) { return s.etendue.has_value(); }));
    const FondCarte fond = FondDuReglage(reglages.TrajetMap);
    // The settings' background is chosen when the combo lists it; an index not above 0 falls back
    // to item 1.
    if (const int i = cboFond->IndexDeCle(int32_t(fond)); i > 0)
        cboFond->setItem(i);
    else
        cboFond->setItem(1);
    GxCarteListe1->setFond(FondChoisi(cboFond));
    GxStatusBar1->setPanelText(1, TexteAide());

    connect(cboFond, &GxCombo::Change, this,
            [this] { GxCarteListe1->setFond(FondChoisi(cboFond)); });
    connect(cmdToutVoir, &GxButton::Click, GxCarteListe1, &GxCarteListe::ToutVoir);
    connect(cmdFermer, &GxButton::Click, this, [this] { accept(); });
    connect(GxCarteListe1, &GxCarteListe::Survol, this, &frmCarteListe::survol);
    // A click shows the outing and keeps the dialog open; a double click shows it and closes the
    // dialog.
    connect(GxCarteListe1, &GxCarteListe::ChoixSortie, this,
            [this](int i) { ChoisitSortie(i, false); });
    connect(GxCarteListe1, &GxCarteListe::DoubleClicSortie, this,
            [this](int i) { ChoisitSortie(i, true); });

    // The size follows the main window's (its size preset), within the screen.
    QSize taille(760, 540);
    if (parent)
        taille = parent->size() - QSize(32, 40);
    resize(taille.expandedTo(QSize(600, 420)));
}

frmCarteListe::~frmCarteListe() = default;

QString frmCarteListe::TexteAide() const {
    // m_avecTrace is fixed in the constructor, so this text never changes while the dialog is
    // open; one track gives "1 tracé", and more add the s.
    if (m_avecTrace == 0)
        return QStringLiteral("Aucune performance de la liste n'a de tracé");
    return QStringLiteral("%1 tracé%2 - molette : zoom ; glisser : déplacer ; clic sur un tracé : "
                          "la sortie dans la liste")
        .arg(m_avecTrace)
        .arg(m_avecTrace > 1 ? QStringLiteral("s") : QString());
}

void frmCarteListe::survol(int indice) {
    // Any index outside the outings, such as a negative one when the pointer is over no track,
    // brings the help text back.
    GxStatusBar1->setPanelText(1, indice >= 0 && size_t(indice) < m_sorties.size()
                                      ? DescriptionSortie(m_sorties[size_t(indice)], m_nautique)
                                      : TexteAide());
}

void frmCarteListe::ChoisitSortie(int indice, bool fermer) {
    // An out-of-range index is ignored: nothing is emitted and the dialog stays open.
    if (indice < 0 || size_t(indice) >= m_sorties.size())
        return;
    GxStatusBar1->setPanelText(1, DescriptionSortie(m_sorties[size_t(indice)], m_nautique));
    emit AfficheSortie(m_sorties[size_t(indice)].cle);
    if (fermer)
        accept();
}

void frmCarteListe::place() {
    const int W = width(), H = height();
    m_lblFond->move(Marge, Marge + 3);
    const int x = Marge + m_lblFond->width() + 6;
    cboFond->setGeometry(x, Marge, 140, HauteurCombo);
    cmdToutVoir->setGeometry(x + 140 + 3 * Marge, Marge, 90, HauteurCombo);
    cmdFermer->setGeometry(W - Marge - 75, Marge, 75, HauteurCombo);
    cboFond->raise(); // its list opens over the map
    const int haut = 2 * Marge + HauteurCombo;
    const int bas = H - GxStatusBar::kHauteur - Marge;
    // The map fills the space between the top row and the status bar, and stays at least 100
    // pixels high.
    GxCarteListe1->setGeometry(Marge, haut, W - 2 * Marge, std::max(100, bas - haut));
}

void frmCarteListe::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    place();
}

void frmCarteListe::showEvent(QShowEvent* event) {
    // The dialog is placed on every show, before the base handler runs.
    PlaceDialogue(this);
    QDialog::showEvent(event);
}

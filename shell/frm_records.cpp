/*
 * Shows records computed from the main list's rows, optionally with climbs read from the database,
 * in a grid filtered by year and by sport. The constructor copies the outings and their years
 * once; every change of the year combo or the sport box runs recalcule, which recomputes the
 * records and rebuilds the grid through remplitGrille. place lays out the controls on each resize
 * and rebuilds the grid when its width changes, so the place column can absorb it. A double click
 * on a row goes through eventFilter to AfficheLigne, which emits the outing's key and closes the
 * dialog.
 */
#include "shell/frm_records.h"

#include "browser/gx_grid.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "controls/ordre_lecture.h"
#include "database/database.h"
#include "listing/grid_data.h"
#include "listing/grid_format.h"
#include "shell/placement.h"

#include <QEvent>

#include <algorithm>

namespace {
constexpr int Marge = 8;
constexpr int HauteurCombo = 21;
constexpr int Gauche = 0x40024;
constexpr int Centre = 0x40025;
// What the columns leave at the right: the grid's vertical scroll bar.
constexpr int MargeDroite = 20;

const QString AideDoubleClic = QStringLiteral("Double-clic : afficher la sortie dans la liste");
} // namespace

frmRecords::frmRecords(const GrilleDonnees& lignes, Database* db, bool nautique, int buttonStyle,
                       Messages& messages, QWidget* parent)
    : QDialog(parent), m_sorties(SortiesDeLaGrille(lignes)), m_nautique(nautique) {
    setWindowTitle(QStringLiteral("Records"));
    setModal(true);
    // Styles outside 1 to 3 fall back to 1; for example a style of 0 or 4 gives theme 1.
    const int theme = buttonStyle >= 1 && buttonStyle <= 3 ? buttonStyle : 1;
    if (db) {
        try {
            // A read failure only warns; the records are still computed from the rows alone.
            LitMontees(*db, m_sorties);
        } catch (const RuntimeError& e) {
            messages.warning(QStringLiteral("Les montées n'ont pas pu être lues : ") +
                             QString::number(e.number) + " (" + e.description + ")");
        }
    }
    m_annees = AnneesDesSorties(m_sorties);

    m_lblAnnee = new GxLabel(QStringLiteral("Année"), this);
    cboAnnee = new GxCombo(this);
    cboAnnee->setObjectName("cboAnnee");
    // Items are numbered from 1: item 1 is this "all years" entry, and items 2 onward are m_annees
    // in order, which recalcule relies on.
    cboAnnee->AddItem(QStringLiteral("Toutes les années"));
    for (int a : m_annees)
        cboAnnee->AddItem(QString::number(a));
    cboAnnee->setItem(1);
    chkParSport = new GxCheckBox(QStringLiteral("Par sport"), this);
    chkParSport->setObjectName("chkParSport");
    cmdFermer = new GxButton(QStringLiteral("Fermer"), this);
    cmdFermer->setObjectName("cmdFermer");
    GxGridRecords = new GxGrid(this);
    GxGridRecords->setObjectName("GxGridRecords");
    GxGridRecords->setMessages(&messages);
    GxGridRecords->setButtonStyle(theme);
    GxGridRecords->setTexteVide(QStringLiteral("Aucun record pour ces sorties"));
    GxGridRecords->installEventFilter(this);
    GxStatusBar1 = new GxStatusBar(this);
    GxStatusBar1->AddPanel(2000, 0);
    GxStatusBar1->setPanelText(1, AideDoubleClic);

    cboAnnee->setButtonStyle(theme);
    chkParSport->setButtonStyle(theme);
    cmdFermer->setButtonTheme(theme);

    connect(cboAnnee, &GxCombo::Change, this, [this] { recalcule(); });
    connect(chkParSport, &GxCheckBox::Click, this, [this] { recalcule(); });
    connect(cmdFermer, &GxButton::Click, this, [this] { accept(); });

    QSize taille(640, 420);
    // With a parent of 900 by 600, this gives min(868, 760) by min(560, 520), so 760 by 520;
    // expandedTo then keeps the size at least 560 by 360.
    if (parent)
        taille = QSize(std::min(parent->width() - 32, 760), std::min(parent->height() - 40, 520));
    resize(taille.expandedTo(QSize(560, 360)));
    recalcule();
    LectureEnOrdre(this);
}

frmRecords::~frmRecords() = default;

void frmRecords::recalcule() {
    const int item = cboAnnee->Item();
    std::optional<int> annee;
    // Item 1 (or an out-of-range item) leaves annee empty, meaning every year; item 3, for
    // example, picks m_annees[1].
    if (item >= 2 && item - 2 < int(m_annees.size()))
        annee = m_annees[size_t(item - 2)];
    m_records = CalculeRecords(m_sorties, chkParSport->Value(), annee);
    remplitGrille();
}

void frmRecords::remplitGrille() {
    using namespace FormatGrille;
    GxGrid& g = *GxGridRecords;
    // Both columns and rows are cleared because the Sport column's visibility and the Lieu
    // column's width can change between calls.
    g.RazColumn();
    g.RazRow();
    struct Def {
        const char* caption;
        int alignement, largeur, format;
    };
    const bool parSport = chkParSport->Value();
    const Def defs[ColonneRecords::Nombre] = {
        {"Record", Gauche, 200, Texte}, {"Sport", Gauche, 100, Texte},
        {"Valeur", Centre, 100, Texte}, {"Date", Centre, 120, Date},
        {"Lieu", Gauche, 120, Texte},   {"", Centre, 0, Texte},
    };
    int somme = 0;
    for (int i = 0; i < ColonneRecords::Nombre; ++i) {
        clsColumns& c = g.AddColumn(i);
        c.Caption = QString::fromUtf8(defs[i].caption);
        c.Alignement = defs[i].alignement;
        c.Format = defs[i].format;
        // The key column is always hidden; Sport shows only in per-sport mode, and hidden columns
        // get width 0 so they add nothing to somme.
        c.Visible = i != ColonneRecords::Cle && (i != ColonneRecords::Sport || parSport);
        c.setWidth(c.Visible ? defs[i].largeur : 0);
        // The title column keeps the order in which the records were added, while the others sort
        // by their text.
        c.Tri = i == ColonneRecords::Titre ? TriEnMemoire::ParOrdreAjout : TriEnMemoire::ParTexte;
        if (c.Visible)
            somme += defs[i].largeur;
    }
    // The place takes what the grid's width leaves.
    if (const int reste = g.width() - MargeDroite - somme; reste > 0)
        g.Columns(ColonneRecords::Lieu).setWidth(defs[ColonneRecords::Lieu].largeur + reste);
    for (const RecordsGroupe& groupe : m_records)
        for (const Record& r : groupe.records) {
            const SortieRecord& s = m_sorties[r.sortie];
            QStringList cellules(ColonneRecords::Nombre);
            cellules[ColonneRecords::Titre] = TitreRecord(r.genre);
            cellules[ColonneRecords::Sport] = groupe.sport;
            cellules[ColonneRecords::Valeur] = TexteAfficheRecord(r.genre, r.valeur, m_nautique);
            cellules[ColonneRecords::Date] = s.date;
            cellules[ColonneRecords::Lieu] = s.lieu;
            cellules[ColonneRecords::Cle] = QString::number(s.cle);
            g.AddItem(cellules);
        }
    g.RefreshGrid();
}

void frmRecords::AfficheLigne(int ligne) {
    // Rows run from 1 to NombreLigne; anything else, such as no selection, is ignored.
    if (ligne < 1 || ligne > GxGridRecords->donnees().NombreLigne())
        return;
    bool lu = false;
    const qint64 cle = GxGridRecords->Rows(ligne).Texte(ColonneRecords::Cle).toLongLong(&lu);
    // If the hidden cell does not hold a number, nothing is emitted and the dialog stays open.
    if (!lu)
        return;
    emit AfficheSortie(cle);
    accept();
}

bool frmRecords::eventFilter(QObject* objet, QEvent* event) {
    // The grid selects the row on the press; the second click shows it.
    if (objet == GxGridRecords && event->type() == QEvent::MouseButtonDblClick) {
        AfficheLigne(GxGridRecords->RowSel());
        // Returning true consumes the double click, so the grid does not process it as well.
        return true;
    }
    return QDialog::eventFilter(objet, event);
}

void frmRecords::place() {
    const int W = width(), H = height();
    int x = Marge;
    m_lblAnnee->move(x, Marge + 3);
    x += m_lblAnnee->width() + 6;
    cboAnnee->setGeometry(x, Marge, 130, HauteurCombo);
    x += 130 + 3 * Marge;
    chkParSport->Caption(); // sizes the box to its caption
    chkParSport->move(x, Marge + 2);
    cmdFermer->setGeometry(W - Marge - 75, Marge, 75, HauteurCombo);
    cboAnnee->raise(); // its list opens over the grid

    const int haut = 2 * Marge + HauteurCombo;
    const int bas = H - GxStatusBar::kHauteur - Marge;
    const int largeurAvant = GxGridRecords->width();
    // The grid height never falls below 60, even when the dialog is shorter than its controls
    // need.
    GxGridRecords->setGeometry(Marge, haut, W - 2 * Marge, std::max(60, bas - haut));
    if (GxGridRecords->width() != largeurAvant)
        remplitGrille(); // the place column takes the new width
}

void frmRecords::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    place();
}

void frmRecords::showEvent(QShowEvent* event) {
    PlaceDialogue(this);
    QDialog::showEvent(event);
}

/*
 * Runs the Bilan dialog. The period, measure and by-sport controls feed CalculeBilan with the main
 * list's rows, and the result goes both to the chart GxBilan1 and to the table GxGridBilan. A
 * change of period or of by-sport recomputes the totals, while a change of measure only redraws
 * the same totals. place lays out the first row, the chart and the table on each resize. The
 * right-click menu asks DialogueFichier for a path, then writes either the view's picture or the
 * table as CSV.
 */
#include "shell/frm_bilan.h"

#include "browser/bilan_tableau.h"
#include "browser/gx_bilan.h"
#include "browser/gx_grid.h"
#include "common/messages.h"
#include "controls/compositeur.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_label.h"
#include "controls/gx_status_bar.h"
#include "controls/ordre_lecture.h"
#include "trackfiles/file_dialog.h"

#include <QGuiApplication>
#include <QMenu>
#include <QSaveFile>
#include <QScreen>

#include <algorithm>

namespace {
constexpr int Marge = 8;
constexpr int HauteurCombo = 21;
// The chart starts below the combo row, 2*8 + 21 = 37 pixels from the top.
constexpr int HautGraphique = 2 * Marge + HauteurCombo;

// Item counts from 1 in the order the items were added, so 1 is Semaine and 3 is Année; 2, or any
// other value, gives Mois.
PeriodeBilan periodeChoisie(const GxCombo* c) {
    switch (c->Item()) {
    case 1:
        return PeriodeBilan::Semaine;
    case 3:
        return PeriodeBilan::Annee;
    default:
        return PeriodeBilan::Mois;
    }
}

// Items 2, 3 and 4 are Temps, Sorties and Calories; 1, or any other value, falls back to Distance.
MesureBilan mesureChoisie(const GxCombo* c) {
    switch (c->Item()) {
    case 2:
        return MesureBilan::Temps;
    case 3:
        return MesureBilan::Sorties;
    case 4:
        return MesureBilan::Calories;
    default:
        return MesureBilan::Distance;
    }
}
} // namespace

frmBilan::frmBilan(const GrilleDonnees& lignes, bool nautique, int buttonStyle,
                   DialogueFichier* dialogue, Messages& messages, QWidget* parent)
    : QDialog(parent), m_lignes(lignes), m_nautique(nautique), m_dialogue(dialogue),
      m_messages(messages) {
    setWindowTitle(QStringLiteral("Bilan de la liste"));
    setModal(true);
    // A style outside 1..3 falls back to theme 1.
    const int theme = buttonStyle >= 1 && buttonStyle <= 3 ? buttonStyle : 1;

    m_lblPeriode = new GxLabel(QStringLiteral("Période"), this);
    cboPeriode = new GxCombo(this);
    cboPeriode->setObjectName("cboPeriode");
    for (const char* t : {"Semaine", "Mois", "Année"})
        cboPeriode->AddItem(QString::fromUtf8(t));
    cboPeriode->setItem(2);
    m_lblMesure = new GxLabel(QStringLiteral("Mesure"), this);
    cboMesure = new GxCombo(this);
    cboMesure->setObjectName("cboMesure");
    for (const char* t : {"Distance", "Temps", "Sorties", "Calories"})
        cboMesure->AddItem(QString::fromUtf8(t));
    cboMesure->setItem(1);
    chkParSport = new GxCheckBox(QStringLiteral("Par sport"), this);
    chkParSport->setObjectName("chkParSport");
    cmdFermer = new GxButton(QStringLiteral("Fermer"), this);
    cmdFermer->setObjectName("cmdFermer");

    GxBilan1 = new GxBilan(this);
    GxBilan1->setObjectName("GxBilan1");
    GxGridBilan = new GxGrid(this);
    GxGridBilan->setObjectName("GxGridBilan");
    GxGridBilan->setMessages(&m_messages);
    GxGridBilan->setButtonStyle(theme);
    GxStatusBar1 = new GxStatusBar(this);
    GxStatusBar1->AddPanel(2000, 0);

    cboPeriode->setButtonStyle(theme);
    cboMesure->setButtonStyle(theme);
    chkParSport->setButtonStyle(theme);
    cmdFermer->setButtonTheme(theme);

    mnuBilan = new QMenu(this);
    mnuBilan->setObjectName("mnuBilan");
    mnuEnregistrerImage = mnuBilan->addAction(QStringLiteral("Enregistrer l'image"), this,
                                              [this] { EnregistrerImage(); });
    mnuExporterCsv = mnuBilan->addAction(QStringLiteral("Exporter le tableau CSV"), this,
                                         [this] { ExporterCsv(); });

    // Period and by-sport change the totals themselves, so they recompute; the measure only
    // changes what is drawn from the same totals.
    connect(cboPeriode, &GxCombo::Change, this, [this] { recalcule(); });
    connect(chkParSport, &GxCheckBox::Click, this, [this] { recalcule(); });
    connect(cboMesure, &GxCombo::Change, this, [this] { redessine(); });
    connect(cmdFermer, &GxButton::Click, this, [this] { accept(); });
    connect(GxBilan1, &GxBilan::Survol, this,
            [this](const QString& texte) { GxStatusBar1->setPanelText(1, texte); });
    connect(GxBilan1, &GxBilan::MouseRight, this, &frmBilan::montreMenu);
    connect(GxGridBilan, &GxGrid::MouseRight, this,
            [this](int, int) { montreMenu(GxGridBilan->PositionMenu()); });
    construitVues(theme);

    // The size follows the main window's (its size preset), within the screen.
    QSize taille(760, 540);
    // A parent of 800x500 gives 768x460; a parent of 600x400 gives 568x360, which is raised to the
    // 600x420 minimum.
    if (parent)
        taille = parent->size() - QSize(32, 40);
    resize(taille.expandedTo(QSize(600, 420)));
    recalcule();
    LectureEnOrdre(this);
}

frmBilan::~frmBilan() = default;

const Bilan& frmBilan::bilan() const {
    return GxBilan1->bilan();
}

// A non-zero sansDate count is reported in the status line; zero clears that message.
void frmBilan::recalcule() {
    const Bilan b = CalculeBilan(m_lignes, periodeChoisie(cboPeriode), chkParSport->Value());
    GxBilan1->setBilan(b, {mesureChoisie(cboMesure), m_nautique});
    RemplitTableauBilan(*GxGridBilan, b, m_nautique);
    GxStatusBar1->setPanelText(
        1, b.sansDate > 0 ? QStringLiteral("%1 performance(s) sans date lisible, comptée(s) dans "
                                           "le total seulement")
                                .arg(b.sansDate)
                          : QString());
}

void frmBilan::redessine() {
    GxBilan1->setBilan(GxBilan1->bilan(), {mesureChoisie(cboMesure), m_nautique});
}

// Outside the Bilan view, only the view choice and that view's own controls are laid out.
void frmBilan::place() {
    const int W = width(), H = height();
    int x = placeChoixVue();
    if (vue() != Vue::Bilan) {
        placeVues(x);
        return;
    }
    m_lblPeriode->move(x, Marge + 3);
    x += m_lblPeriode->width() + 6;
    cboPeriode->setGeometry(x, Marge, 95, HauteurCombo);
    x += 95 + 3 * Marge;
    m_lblMesure->move(x, Marge + 3);
    x += m_lblMesure->width() + 6;
    cboMesure->setGeometry(x, Marge, 105, HauteurCombo);
    x += 105 + 3 * Marge;
    chkParSport->Caption(); // sizes the box to its caption
    chkParSport->move(x, Marge + 2);
    cmdFermer->setGeometry(W - Marge - 75, Marge, 75, HauteurCombo);
    // The combos' lists open over the chart.
    cboPeriode->raise();
    cboMesure->raise();

    const int bas = H - GxStatusBar::kHauteur - Marge;
    // The chart takes 11/20 of the room below the first row, with at least 120 pixels: with bas at
    // 500, (500 - 37) * 11 / 20 = 254. The table fills the rest, with at least 60 pixels.
    const int hauteurGraphique = std::max(120, (bas - HautGraphique) * 11 / 20);
    GxBilan1->setGeometry(Marge, HautGraphique, W - 2 * Marge, hauteurGraphique);
    const int hautGrille = HautGraphique + hauteurGraphique + Marge;
    const int largeurAvant = GxGridBilan->width();
    GxGridBilan->setGeometry(Marge, hautGrille, W - 2 * Marge, std::max(60, bas - hautGrille));
    // The columns share the new width.
    if (GxGridBilan->width() != largeurAvant)
        RemplitTableauBilan(*GxGridBilan, bilan(), m_nautique);
}

void frmBilan::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    place();
}

void frmBilan::showEvent(QShowEvent* event) {
    // Centred on its owner, and wholly on the owner's screen.
    const QScreen* ecran = parentWidget() ? parentWidget()->screen() : screen();
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    // With no screen found at all, an 800x600 area is assumed.
    const QRect dispo = ecran ? ecran->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize cadre = frameGeometry().size() - size();
    // The window frame counts in the fit: the client area shrinks until the framed window fits the
    // available area.
    if (width() + cadre.width() > dispo.width() || height() + cadre.height() > dispo.height())
        resize(std::min(width(), dispo.width() - cadre.width()),
               std::min(height(), dispo.height() - cadre.height()));
    QPoint coin = (parentWidget() ? parentWidget()->frameGeometry().center() : dispo.center()) -
                  QPoint((width() + cadre.width()) / 2, (height() + cadre.height()) / 2);
    // The upper bound never falls below the left edge, so a dialog wider than the area is pinned
    // to that edge and std::clamp never gets an inverted range.
    coin.setX(std::clamp(coin.x(), dispo.left(),
                         std::max(dispo.left(), dispo.right() + 1 - width() - cadre.width())));
    coin.setY(std::clamp(coin.y(), dispo.top(),
                         std::max(dispo.top(), dispo.bottom() + 1 - height() - cadre.height())));
    if (!PlaceParCompositeur()) // there the compositor centres it
        move(coin);
    QDialog::showEvent(event);
}

void frmBilan::montreMenu(QPoint global) {
    // The CSV command exports only the Bilan view's table, so it is hidden in the other views.
    mnuExporterCsv->setVisible(vue() == Vue::Bilan);
    mnuBilan->popup(global);
}

// Without a dialog, nothing is asked. FilterIndex 1 preselects the first filter and the flags ask
// before a file is replaced; an empty returned name counts as giving up.
bool frmBilan::demandeFichier(const QString& filtre, const QString& nom, QString& chemin,
                              int& filtreChoisi) {
    if (!m_dialogue)
        return false;
    m_dialogue->Filter = filtre;
    m_dialogue->FilterIndex = 1;
    m_dialogue->Flags = DialogueFichier::kDemanderEcrasement;
    m_dialogue->FileName = nom;
    m_dialogue->Titre.clear();
    if (!m_dialogue->ShowSave() || m_dialogue->FileName.isEmpty())
        return false;
    chemin = m_dialogue->FileName;
    filtreChoisi = m_dialogue->FilterIndex;
    return true;
}

bool frmBilan::EnregistrerImage() {
    QString chemin;
    int filtre = 1;
    if (!demandeFichier(QStringLiteral("Image PNG (*.png)|*.png|Image BMP (*.bmp)|*.bmp|"),
                        nomImageVue(), chemin, filtre))
        return false;
    // A name without the chosen type's ending gets it.
    const bool png = chemin.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    const bool bmp = chemin.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
    // The filter index decides the ending only when the name has neither ending: index 2 gives
    // BMP, and any other index gives PNG.
    if (!png && !bmp)
        chemin += filtre == 2 ? QStringLiteral(".bmp") : QStringLiteral(".png");
    return EcrireImage(chemin);
}

bool frmBilan::ExporterCsv() {
    QString chemin;
    int filtre = 1;
    if (!demandeFichier(QStringLiteral("Fichier CSV (*.csv)|*.csv|"), QStringLiteral("Bilan.csv"),
                        chemin, filtre))
        return false;
    if (!chemin.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        chemin += QStringLiteral(".csv");
    return EcrireCsv(chemin);
}

bool frmBilan::EcrireImage(const QString& chemin) {
    const bool png = chemin.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    // Any name that does not end in .png is written as BMP.
    if (imageVue().save(chemin, png ? "PNG" : "BMP"))
        return true;
    m_messages.warning(QStringLiteral("Impossible d'enregistrer l'image : ") + chemin);
    return false;
}

bool frmBilan::EcrireCsv(const QString& chemin) {
    // UTF-8 with its mark, so that spreadsheets read the accents.
    const QByteArray texte = "\xEF\xBB\xBF" + TexteCsvBilan(bilan(), m_nautique).toUtf8();
    // QSaveFile replaces the file only on commit, so a short write or a failed commit leaves any
    // existing file as it was.
    QSaveFile fichier(chemin);
    if (fichier.open(QIODevice::WriteOnly) && fichier.write(texte) == texte.size() &&
        fichier.commit())
        return true;
    m_messages.warning(QStringLiteral("Impossible d'écrire le fichier : ") + chemin);
    return false;
}

/*
 * The Options dialog. It is built from copies of the window's settings: two columns of titled
 * frames, lists filled, values loaded, then the button style applied. On "Valider" it checks the
 * fields frame by frame and gathers everything in a ResultatOptions, leaving the caller's settings
 * untouched. Adding or removing a database acts at once on the window's combo that was passed in.
 * OuvrirOptions runs the dialog through a caller-given function (a modal run, or a test script)
 * and returns its result. AppliqueOptions then merges that result into the live settings and
 * reports which changes the window must make.
 */
#include "shell/frm_options.h"
#include "shell/placement.h"

#include "common/messages.h"
#include "common/runtime_error.h"
#include "common/shared_tables.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_check_box.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "controls/ordre_lecture.h"
#include "database/database_list.h"
#include "trackview/choix_fond.h"
#include "trackview/tile_cache.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QShowEvent>

#include <cmath>
#include <utility>
#include <vector>

namespace {
// The gap around the frames, between them and around the buttons.
constexpr int Marge = 6;
constexpr int LargeurCadre = 300;
constexpr int HauteurCombo = 21;
// Inside a frame: the first row under the title, then a row of text boxes
// or combos every Pas pixels, of check boxes every PasCase.
constexpr int Ligne1 = 17;
constexpr int Pas = 26;
constexpr int PasCase = 21;

// Combos all get the same 21-pixel height; the frame is their parent, so x and y are inside the
// frame.
GxCombo* combo(QWidget* parent, int x, int y, int w) {
    auto* c = new GxCombo(parent);
    c->setGeometry(x, y, w, HauteurCombo);
    return c;
}

GxLabel* libelle(QWidget* parent, const QString& texte, int x, int y, int w) {
    auto* l = new GxLabel(texte, parent);
    // Labels sit 3 pixels lower than the box on the same row, so their text lines up with the
    // box's text.
    l->setGeometry(x, y + 3, w, 16);
    return l;
}

GxCheckBox* case_(QWidget* parent, const QString& texte, int x, int y, int w) {
    auto* c = new GxCheckBox(texte, parent);
    c->setGeometry(x, y, w, 18);
    return c;
}

QLineEdit* texte(QWidget* parent, int x, int y, int w, int max) {
    auto* t = new QLineEdit(parent);
    t->setGeometry(x, y, w, 22);
    if (max > 0)
        t->setMaxLength(max);
    return t;
}

// IndexDeCle's result is used only when above 0; for a key not in the list, the combo keeps its
// current item.
void choisitCle(GxCombo* c, int cle) {
    if (const int i = c->IndexDeCle(cle); i > 0)
        c->setItem(i);
}

// Maps the chosen item back to its key by trying the keys 1 to 5. No choice, or an item whose key
// is outside 1 to 5, gives sinon. Example: "Grand" was added with key 3; when it is chosen,
// IndexDeCle(3) equals the item, so 3 is returned.
int cleChoisie(GxCombo* c, int sinon) {
    const int item = c->Item();
    if (item < 1)
        return sinon;
    for (int k = 1; k <= 5; ++k)
        if (c->IndexDeCle(k) == item)
            return k;
    return sinon;
}

// A fixed altitude typed as text: the regional or plain decimal form.
std::optional<double> nombre(const QString& t) {
    bool ok = false;
    // The locale form is tried first, then the plain form, so a dot decimal still passes when the
    // locale's separator is a comma.
    double v = QLocale().toDouble(t.trimmed(), &ok);
    if (!ok)
        v = t.trimmed().toDouble(&ok);
    // Infinite and NaN results are refused along with unparsable text.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

// An empty or blank entry means no folder and passes; otherwise the trimmed text must name an
// existing directory.
QString ErreurDossierMNT(const QString& dossier) {
    const QString d = dossier.trimmed();
    if (d.isEmpty() || QFileInfo(d).isDir())
        return {};
    return QStringLiteral("ce dossier est introuvable");
}

QString TexteAPropos() {
    return QStringLiteral("Logiciel de gestion de la montre Strivon 300\n\nV") +
           QStringLiteral(STRIVON_VERSION);
}

// The order matters. Frames create the controls, lists must hold their keys before chargeValeurs
// selects by key, and the style is applied last so it reaches every control already made.
frmOptions::frmOptions(const OptionsCopies& copies, GxCombo* cboBDD, const QString& dossierBases,
                       Messages& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_copies(copies),
      m_cboBDD(cboBDD), m_dossierBases(dossierBases), m_messages(messages) {
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Qt::white);
    setPalette(fond);
    construitCadres();
    remplitListes();
    chargeValeurs();
    appliqueStyle(copies.reglages.ButtonStyle);
    // A replaceable picker (tests can swap it). The default opens the folder dialog at depart; a
    // cancel returns an empty string.
    ChoixDossier = [this](const QString& depart) {
        return QFileDialog::getExistingDirectory(
            this, QStringLiteral("Dossier des tuiles d'altitude (.hgt)"), depart);
    };
    connect(cboListeFormatage, &GxCombo::Change, this, &frmOptions::ListeFormatageChange);
    connect(cmdViderCache, &GxButton::Click, this, [this] { ViderCache(m_messages); });
    connect(cmdAjoutBDD, &GxButton::Click, this, [this] { AjoutBDD(); });
    connect(cmdSuppBDD, &GxButton::Click, this, [this] { SuppBDD(); });
    connect(cmdSauvegarderBDD, &GxButton::Click, this, &frmOptions::SauvegarderBDD);
    connect(cmdRestaurerBDD, &GxButton::Click, this, [this] { RestaurerBDD(); });
    connect(cmdDossierMNT, &GxButton::Click, this, &frmOptions::ChoisirDossierMNT);
    connect(cmdValider, &GxButton::Click, this, [this] { Valider(); });
    connect(cmdAnnuler, &GxButton::Click, this, &frmOptions::Annuler);
    LectureEnOrdre(this);
}

void frmOptions::construitCadres() {
    // Two columns of frames, "Valider" and "Annuler" under the right one: the
    // whole dialog fits an 800 × 600 screen with its title bar.
    using Cadre = GxFrame* (frmOptions::*)(int, int);
    const int x1 = Marge, x2 = Marge + LargeurCadre + Marge;
    int bas = 0;
    // For each column, each frame builder places its frame at y and returns it, and y moves down
    // by its height plus a margin. bas keeps the lowest y of the two columns. With the heights
    // below: left 6+45+6+71+6+141+6+45+6+92+6+68+6 = 504, right 6+99+6+104+6+71+6+220+6 = 524.
    for (const auto& [x, cadres] : {
             std::pair<int, std::vector<Cadre>>{
                 x1,
                 {&frmOptions::cadreDimension, &frmOptions::cadrePreformatage,
                  &frmOptions::cadreTrajet, &frmOptions::cadreAltitude, &frmOptions::cadreMontre,
                  &frmOptions::cadreAPropos}},
             {x2,
              {&frmOptions::cadreBases, &frmOptions::cadreGrille, &frmOptions::cadreAspect,
               &frmOptions::cadreSources}},
         }) {
        int y = Marge;
        for (Cadre c : cadres)
            y += (this->*c)(x, y)->height() + Marge;
        bas = std::max(bas, y);
    }
    cmdValider = new GxButton(QStringLiteral("Valider"), this);
    cmdAnnuler = new GxButton(QStringLiteral("Annuler"), this);
    // 6 + 300 + 6 + 300 + 6 = 618 pixels.
    const int largeur = x2 + LargeurCadre + Marge;
    const int hauteurBoutons = 26;
    // cadres.last() is the last frame created, cadreSources, at the bottom of the right column.
    // Its bottom is 298 + 220 − 1 = 517, so the buttons start at y 524.
    const int yBoutons = cadres.last()->geometry().bottom() + 1 + Marge;
    // Right-aligned: "Annuler" at x 512, and "Valider" 6 pixels to its left at x 406.
    cmdAnnuler->setGeometry(largeur - Marge - 100, yBoutons, 100, hauteurBoutons);
    cmdValider->setGeometry(largeur - 2 * Marge - 200, yBoutons, 100, hauteurBoutons);
    // The taller of the columns and the button row: max(524, 524 + 26 + 6) = 556.
    setFixedSize(largeur, std::max(bas, yBoutons + hauteurBoutons + Marge));
}

// Every frame is 300 pixels wide and is recorded in cadres, which the button placement and
// appliqueStyle both rely on.
GxFrame* frmOptions::nouveauCadre(const QString& titre, int x, int y, int hauteur) {
    auto* f = new GxFrame(titre, this);
    f->setBackColor(RGB(255, 255, 255));
    f->setFillColor(RGB(0, 60, 115));
    f->setForeColor(RGB(0, 60, 115));
    f->setGeometry(x, y, LargeurCadre, hauteur);
    cadres << f;
    return f;
}

GxFrame* frmOptions::cadreDimension(int x, int y) {
    GxFrame* f = nouveauCadre(QStringLiteral("Dimension"), x, y, 45);
    libelle(f, QStringLiteral("Taille du logiciel"), 10, Ligne1, 120);
    cboDimension = combo(f, 140, Ligne1, 150);
    return f;
}

GxFrame* frmOptions::cadrePreformatage(int x, int y) {
    GxFrame* f = nouveauCadre(QStringLiteral("Pré-formatage du nom de fichier"), x, y, 71);
    libelle(f, QStringLiteral("Chaine préformatée"), 10, Ligne1, 120);
    txtPreformatage = texte(f, 140, Ligne1 - 1, 150, 0);
    libelle(f, QStringLiteral("Liste des champs"), 10, Ligne1 + Pas, 120);
    cboListeFormatage = combo(f, 140, Ligne1 + Pas, 150);
    return f;
}

GxFrame* frmOptions::cadreTrajet(int x, int y) {
    GxFrame* f = nouveauCadre(QStringLiteral("Option de trajet"), x, y, 141);
    chkIconeStart = case_(f, QStringLiteral("Icône de démarrage"), 10, Ligne1, 140);
    chkTrajetEchelle = case_(f, QStringLiteral("Echelle"), 160, Ligne1, 130);
    chkIconeAltMax = case_(f, QStringLiteral("Altitude Max"), 10, Ligne1 + PasCase, 140);
    chkIconeAltMax->setForeColor(RGB(0, 128, 0));
    chkIconeAltMin = case_(f, QStringLiteral("Altitude Min"), 160, Ligne1 + PasCase, 130);
    chkIconeAltMin->setForeColor(RGB(0, 0, 255));
    // The combo rows start one pixel below the two rows of check boxes.
    const int plan = Ligne1 + 2 * PasCase + 1;
    libelle(f, QStringLiteral("Affichage du plan"), 10, plan, 120);
    cboTrajetPlan = combo(f, 140, plan, 150);
    libelle(f, QStringLiteral("Couleur du trajet"), 10, plan + Pas - 1, 120);
    cboCouleurTrajet = combo(f, 140, plan + Pas - 1, 150);
    cmdViderCache = new GxButton(QStringLiteral("Vider le cache"), f);
    cmdViderCache->setGeometry(140, plan + 2 * Pas - 2, 150, 24);
    return f;
}

GxFrame* frmOptions::cadreAltitude(int x, int y) {
    GxFrame* f = nouveauCadre(QStringLiteral("Option d'altitude"), x, y, 45);
    libelle(f, QStringLiteral("Fixation de l'altitude"), 10, Ligne1, 130);
    // At most 15 characters; the number is checked by verifieAltitude.
    txtFixAltitude = texte(f, 140, Ligne1 - 1, 120, 15);
    libelle(f, QStringLiteral("m"), 266, Ligne1, 20);
    return f;
}

GxFrame* frmOptions::cadreMontre(int x, int y) {
    // The settings this program adds: the watch's port and model, the KML viewer.
    GxFrame* f = nouveauCadre(QStringLiteral("Montre et programmes"), x, y, 92);
    libelle(f, QStringLiteral("Port de la montre"), 10, Ligne1, 120);
    txtPortStrivon = texte(f, 140, Ligne1 - 1, 150, 0);
    txtPortStrivon->setPlaceholderText(QStringLiteral("recherche automatique"));
    chkForcage500 = case_(f, QStringLiteral("Forcage strivon 500"), 10, Ligne1 + Pas, 140);
    chkDebugStrivon = case_(f, QStringLiteral("Mode debug"), 160, Ligne1 + Pas, 130);
    libelle(f, QStringLiteral("Visionneuse KML"), 10, Ligne1 + Pas + PasCase, 120);
    txtVisionneuseKML = texte(f, 140, Ligne1 + Pas + PasCase - 1, 150, 0);
    txtVisionneuseKML->setPlaceholderText(QStringLiteral("automatique"));
    return f;
}

GxFrame* frmOptions::cadreAPropos(int x, int y) {
    GxFrame* f = nouveauCadre(QStringLiteral("A propos"), x, y, 68);
    // One label per line of the text, 15 pixels apart from y 13. The blank line between the name
    // and the version keeps its own row.
    const QStringList lignes = TexteAPropos().split(QLatin1Char('\n'));
    for (int i = 0; i < lignes.size(); ++i)
        lblAPropos << libelle(f, lignes[i], 10, 13 + 15 * i, 280);
    return f;
}

GxFrame* frmOptions::cadreBases(int x, int y) {
    GxFrame* f = nouveauCadre(QStringLiteral("Gestion base de données"), x, y, 73 + Pas);
    libelle(f, QStringLiteral("Base de données"), 10, Ligne1, 120);
    txtNomDBB = texte(f, 140, Ligne1 - 1, 150, 15);
    cmdAjoutBDD = new GxButton(QStringLiteral("Ajouter"), f);
    cmdAjoutBDD->setGeometry(140, Ligne1 + Pas - 1, 72, 24);
    cmdSuppBDD = new GxButton(QStringLiteral("Supprimer"), f);
    cmdSuppBDD->setGeometry(218, Ligne1 + Pas - 1, 72, 24);
    cmdSauvegarderBDD = new GxButton(QStringLiteral("Sauvegarder la base…"), f);
    cmdSauvegarderBDD->setGeometry(10, Ligne1 + 2 * Pas - 1, 126, 24);
    cmdRestaurerBDD = new GxButton(QStringLiteral("Restaurer une sauvegarde…"), f);
    cmdRestaurerBDD->setGeometry(140, Ligne1 + 2 * Pas - 1, 150, 24);
    return f;
}

GxFrame* frmOptions::cadreGrille(int x, int y) {
    GxFrame* f = nouveauCadre(QStringLiteral("Option de grille"), x, y, 104);
    chkGrilleType = case_(f, QStringLiteral("Gestion des types"), 10, Ligne1, 280);
    chkGrillePedalage =
        case_(f, QStringLiteral("Gestion des cadences de pédalage"), 10, Ligne1 + PasCase, 280);
    chkGrilleCardio = case_(f, QStringLiteral("Gestion des fréquences cardiaques"), 10,
                            Ligne1 + 2 * PasCase, 280);
    chkUniteNautique = case_(f, QStringLiteral("Unités nautiques"), 10, Ligne1 + 3 * PasCase, 280);
    return f;
}

GxFrame* frmOptions::cadreAspect(int x, int y) {
    GxFrame* f = nouveauCadre(QStringLiteral("Aspect"), x, y, 71);
    libelle(f, QStringLiteral("Style des boutons"), 10, Ligne1, 120);
    cboButtonStyle = combo(f, 140, Ligne1, 150);
    libelle(f, QStringLiteral("Forme des boutons"), 10, Ligne1 + Pas, 120);
    cboButtonForm = combo(f, 140, Ligne1 + Pas, 150);
    return f;
}

GxFrame* frmOptions::cadreSources(int x, int y) {
    // Where the map tiles and the elevations come from. An empty template
    // turns its source off.
    GxFrame* f = nouveauCadre(QStringLiteral("Sources de carte et d'altitude"), x, y, 220);
    const QString aideCarte =
        QStringLiteral("Adresse des tuiles avec {z}, {x} et {y}, ou {q} ; vide : fond désactivé");
    const QString aideCredit = QStringLiteral("Crédit affiché dans un coin de la carte");
    int ligne = Ligne1;
    // Captures ligne by reference. Each call puts a label and a 184-pixel box on the current row,
    // then moves 25 pixels down, so the eighth field sits at 17 + 7 × 25 = 192.
    auto champ = [&](const QString& nom, const QString& aide) {
        libelle(f, nom, 10, ligne, 96);
        QLineEdit* t = texte(f, 106, ligne - 1, 184, 0);
        t->setToolTip(aide);
        ligne += Pas - 1;
        return t;
    };
    txtCarteRue = champ(QStringLiteral("Carte rue"), aideCarte);
    txtAttributionRue = champ(QStringLiteral("Crédit rue"), aideCredit);
    txtCarteRelief = champ(QStringLiteral("Carte relief"), aideCarte);
    txtAttributionRelief = champ(QStringLiteral("Crédit relief"), aideCredit);
    txtCarteSatellite = champ(QStringLiteral("Carte satellite"), aideCarte);
    txtAttributionSatellite = champ(QStringLiteral("Crédit satellite"), aideCredit);
    txtServiceAltitude =
        champ(QStringLiteral("Service altitude"),
              QStringLiteral("Adresse avec {locations}, ou {lat} et {lng} ; vide : correction "
                             "désactivée"));
    txtDossierMNT = champ(QStringLiteral("Dossier MNT"),
                          QStringLiteral("Dossier de tuiles d'altitude .hgt, utilisé à la "
                                         "place du service ; vide : aucun"));
    // Shortened by 30 pixels so the "…" button fits at x 264 to 290, 4 pixels after the box ends
    // at 260.
    txtDossierMNT->resize(184 - 30, txtDossierMNT->height());
    txtDossierMNT->setPlaceholderText(QStringLiteral("aucun"));
    cmdDossierMNT = new GxButton(QStringLiteral("…"), f);
    cmdDossierMNT->setGeometry(290 - 26, txtDossierMNT->y(), 26, 22);
    cmdDossierMNT->setToolTip(QStringLiteral("Choisir le dossier MNT"));
    cmdDossierMNT->setAccessibleName(cmdDossierMNT->toolTip()); // rather than « … »
    return f;
}

void frmOptions::remplitListes() {
    const QStringList dimensions{QStringLiteral("Petit"), QStringLiteral("Moyen"),
                                 QStringLiteral("Grand"), QStringLiteral("Maximizé"),
                                 QStringLiteral("Format 16/9")};
    for (int i = 0; i < dimensions.size(); ++i)
        cboDimension->AddItem(dimensions[i], i + 1);
    // Added without keys; ListeFormatageChange reads the item's text.
    for (const QString& nom : ListePreformatage())
        cboListeFormatage->AddItem(nom);
    RemplitFonds(cboTrajetPlan);
    if (DecodageTuilesDisponible())
        DossierCache();
    cboButtonStyle->AddItem(QStringLiteral("Windows XP"), 1);
    cboButtonStyle->AddItem(QStringLiteral("Windows 7"), 2);
    cboButtonStyle->AddItem(QStringLiteral("MacOS"), 3);
    cboButtonForm->AddItem(QStringLiteral("Normal"), 1);
    cboButtonForm->AddItem(QStringLiteral("Triangle"), 2);
    // The route colour is chosen by colour index (setColSel/ColSel), not by key.
    cboCouleurTrajet->setColCombo(true);
    cboCouleurTrajet->SetTabCouleur(TabCouleurTrajet);
}

void frmOptions::chargeValeurs() {
    const Reglages& r = m_copies.reglages;
    // A maximised window shows key 4 whatever the stored preset is.
    choisitCle(cboDimension, m_copies.Maximise ? 4 : r.DimLogiciel);
    txtPreformatage->setText(r.ChainePreformatage);
    chkIconeStart->setValue(r.IconeStart);
    chkIconeAltMax->setValue(r.IconeAltMax);
    chkIconeAltMin->setValue(r.IconeAltMin);
    chkTrajetEchelle->setValue(r.TrajetEchelle);
    choisitCle(cboTrajetPlan, r.TrajetMap);
    cboCouleurTrajet->setColSel(r.TrajetCol);
    chkGrilleType->setValue(r.GrilleType);
    chkGrillePedalage->setValue(r.GrillePedalage);
    chkGrilleCardio->setValue(r.GrilleCardio);
    chkUniteNautique->setValue(r.UniteNautique);
    chkDebugStrivon->setValue(m_copies.DebugStrivon);
    choisitCle(cboButtonStyle, r.ButtonStyle);
    choisitCle(cboButtonForm, r.ButtonForm);
    // An altitude of 0 shows an empty box, and Valider turns an empty box back into 0.
    txtFixAltitude->setText(r.FixAltitude == 0 ? QString() : QString::number(r.FixAltitude));
    chkForcage500->setValue(r.Forcage500);
    txtPortStrivon->setText(r.PortStrivon);
    txtVisionneuseKML->setText(r.VisionneuseKML);
    txtCarteRue->setText(r.CarteRue);
    txtCarteRelief->setText(r.CarteRelief);
    txtCarteSatellite->setText(r.CarteSatellite);
    txtAttributionRue->setText(r.CarteAttributionRue);
    txtAttributionRelief->setText(r.CarteAttributionRelief);
    txtAttributionSatellite->setText(r.CarteAttributionSatellite);
    txtServiceAltitude->setText(r.ServiceAltitude);
    txtDossierMNT->setText(r.DossierMNT);
    // Puts the cursor at the start, so long addresses show their beginning rather than their end.
    for (QLineEdit* t :
         {txtCarteRue, txtCarteRelief, txtCarteSatellite, txtServiceAltitude, txtDossierMNT,
          txtAttributionRue, txtAttributionRelief, txtAttributionSatellite})
        t->setCursorPosition(0);
}

// Combos and check boxes are found at any depth. Buttons are looked up as direct children of the
// dialog (Valider, Annuler) and of each recorded frame.
void frmOptions::appliqueStyle(int style) {
    for (GxCombo* c : findChildren<GxCombo*>())
        c->setButtonStyle(style);
    for (GxCheckBox* c : findChildren<GxCheckBox*>())
        c->setButtonStyle(style);
    for (GxButton* b : findChildren<GxButton*>(Qt::FindDirectChildrenOnly))
        b->setButtonTheme(style);
    for (GxFrame* fr : cadres)
        for (GxButton* b : fr->findChildren<GxButton*>(Qt::FindDirectChildrenOnly))
            b->setButtonTheme(style);
}

frmOptions::~frmOptions() = default;

void frmOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show made by the program places the dialog; a spontaneous show, coming from the
    // window system, leaves it where it is.
    if (!event->spontaneous())
        PlaceDialogue(this); // centred on the main window, whole on the screen
}

// The picker starts from the typed folder when it exists, otherwise from the home folder. An empty
// answer (cancel, or no picker) leaves the box unchanged.
void frmOptions::ChoisirDossierMNT() {
    const QString actuel = txtDossierMNT->text().trimmed();
    const QString depart = QFileInfo(actuel).isDir() ? actuel : QDir::homePath();
    const QString choisi = ChoixDossier ? ChoixDossier(depart) : QString();
    if (!choisi.isEmpty())
        txtDossierMNT->setText(QDir::toNativeSeparators(choisi));
}

// Puts "{name}" at the caret and moves the caret after it. Example: text "ab", caret 1 and field
// "Date" give "a{Date}b" with the caret at 7. An empty item text does nothing.
void frmOptions::ListeFormatageChange() {
    const QString nom = cboListeFormatage->Text();
    if (nom.isEmpty())
        return;
    const QString t = txtPreformatage->text();
    const int caret = txtPreformatage->cursorPosition();
    const QString tag = QLatin1Char('{') + nom + QLatin1Char('}');
    txtPreformatage->setText(t.left(caret) + tag + t.mid(caret));
    txtPreformatage->setCursorPosition(caret + int(tag.size()));
}

bool frmOptions::VerifOption() {
    // Frame by frame, in the dialog's order; the first fault is reported.
    try {
        // Short-circuit: each check runs only when every earlier one passed. A RuntimeError from
        // any of them is shown as a critical message and counts as a failure.
        return verifiePreformatage() && verifieTrajet() && verifieAltitude() && verifieSources();
    } catch (const RuntimeError& e) {
        m_messages.critical(MessageErreurA(QStringLiteral("ERR-001.120 "), e,
                                           QStringLiteral(" dans Feuille frmMain.VerifOption "
                                                          "(ligne "),
                                           0));
        return false;
    }
}

// Tags may not nest. A "{" inside a tag, or a "}" outside one, is reported with that character
// selected. At each "}", the text since the matching "{" must be one of the ListePreformatage
// names. Example: "x{Foo}" with no field Foo selects 3 characters from position 2.
bool frmOptions::verifiePreformatage() {
    const QString t = txtPreformatage->text();
    bool dedans = false;
    int debut = 0;
    const QStringList noms = ListePreformatage();
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if ((c == QLatin1Char('{') && dedans) || (c == QLatin1Char('}') && !dedans)) {
            m_messages.warning(QStringLiteral("Chaine de préformatage incorrecte"));
            txtPreformatage->setFocus();
            txtPreformatage->setSelection(i, 1);
            return false;
        }
        if (c == QLatin1Char('{')) {
            dedans = true;
            debut = i + 1;
        } else if (c == QLatin1Char('}')) {
            dedans = false;
            if (!noms.contains(t.mid(debut, i - debut))) {
                m_messages.warning(QStringLiteral("Balise de préformatage inconnue"));
                txtPreformatage->setFocus();
                txtPreformatage->setSelection(debut, i - debut);
                return false;
            }
        }
    }
    return true;
}

bool frmOptions::verifieTrajet() {
    // A colour index below 1 is refused.
    if (cboCouleurTrajet->ColSel() < 1) {
        m_messages.warning(QStringLiteral("Couleur du trajet incorrecte"));
        return false;
    }
    return true;
}

// An empty box passes and is stored as 0. Text that is not a number gets the format message. A
// number outside (0, 10000] gets the value message: "0" and "-5" are refused, "10000" passes.
bool frmOptions::verifieAltitude() {
    const QString a = txtFixAltitude->text();
    if (a.trimmed().isEmpty())
        return true;
    const std::optional<double> v = nombre(a);
    const char* faute = nullptr;
    if (!v)
        faute = "Format de l'altitude incorrect";
    else if (*v <= 0 || *v > 10000)
        faute = "Valeur de l'altitude incorrect";
    if (!faute)
        return true;
    m_messages.warning(QString::fromUtf8(faute));
    txtFixAltitude->setFocus();
    txtFixAltitude->selectAll();
    return false;
}

// Each box is paired with its message and its check. The first non-empty reason is shown as
// "message : reason", and that box gets the focus with its text selected.
bool frmOptions::verifieSources() {
    struct Controle {
        QLineEdit* texte;
        const char* nom;
        QString (*erreur)(const QString&);
    };
    const Controle controles[] = {
        {txtCarteRue, "Adresse de la carte rue incorrecte", &ErreurModeleTuiles},
        {txtCarteRelief, "Adresse de la carte relief incorrecte", &ErreurModeleTuiles},
        {txtCarteSatellite, "Adresse de la carte satellite incorrecte", &ErreurModeleTuiles},
        {txtServiceAltitude, "Adresse du service d'altitude incorrecte", &ErreurServiceAltitude},
        {txtDossierMNT, "Dossier MNT incorrect", &ErreurDossierMNT},
    };
    for (const Controle& c : controles) {
        const QString raison = c.erreur(c.texte->text());
        if (raison.isEmpty())
            continue;
        m_messages.warning(QString::fromUtf8(c.nom) + QStringLiteral(" : ") + raison);
        c.texte->setFocus();
        c.texte->selectAll();
        return false;
    }
    return true;
}

bool frmOptions::Valider() {
    if (!VerifOption())
        return false;
    const Reglages& avant = m_copies.reglages;
    ResultatOptions& res = m_resultat;
    // Any of these four changes makes AppliqueOptions ask for a window resize.
    res.ChangeOptGrille = chkGrilleType->Value() != avant.GrilleType ||
                          chkGrillePedalage->Value() != avant.GrillePedalage ||
                          chkGrilleCardio->Value() != avant.GrilleCardio ||
                          chkUniteNautique->Value() != avant.UniteNautique;
    // Starts from the copy taken at opening, so any field this dialog does not edit keeps its
    // earlier value.
    Reglages r = avant;
    // Kept apart from reglages; when nothing usable is chosen, the fallback is 4 for a maximised
    // window, otherwise the stored preset.
    res.oDimLogiciel = cleChoisie(cboDimension, m_copies.Maximise ? 4 : avant.DimLogiciel);
    r.ChainePreformatage = txtPreformatage->text();
    r.IconeStart = chkIconeStart->Value();
    r.IconeAltMax = chkIconeAltMax->Value();
    r.IconeAltMin = chkIconeAltMin->Value();
    r.TrajetEchelle = chkTrajetEchelle->Value();
    r.TrajetMap = int16_t(cleChoisie(cboTrajetPlan, avant.TrajetMap));
    r.TrajetCol = int16_t(cboCouleurTrajet->ColSel());
    r.GrilleType = chkGrilleType->Value();
    r.GrillePedalage = chkGrillePedalage->Value();
    r.GrilleCardio = chkGrilleCardio->Value();
    r.UniteNautique = chkUniteNautique->Value();
    r.ButtonStyle = int16_t(cleChoisie(cboButtonStyle, avant.ButtonStyle));
    r.ButtonForm = int16_t(cleChoisie(cboButtonForm, avant.ButtonForm));
    const QString a = txtFixAltitude->text();
    // The text has already passed verifieAltitude, so it lies in (0, 10000] and fits int16_t after
    // rounding. Example: "1234,6" becomes 1235.
    r.FixAltitude = a.trimmed().isEmpty() ? 0 : int16_t(std::lround(nombre(a).value_or(0)));
    r.Forcage500 = chkForcage500->Value();
    r.PortStrivon = txtPortStrivon->text().trimmed();
    r.VisionneuseKML = txtVisionneuseKML->text().trimmed();
    r.CarteRue = txtCarteRue->text().trimmed();
    r.CarteRelief = txtCarteRelief->text().trimmed();
    r.CarteSatellite = txtCarteSatellite->text().trimmed();
    r.CarteAttributionRue = txtAttributionRue->text().trimmed();
    r.CarteAttributionRelief = txtAttributionRelief->text().trimmed();
    r.CarteAttributionSatellite = txtAttributionSatellite->text().trimmed();
    r.ServiceAltitude = txtServiceAltitude->text().trimmed();
    r.DossierMNT = txtDossierMNT->text().trimmed();
    // Only the three map templates and their credits count here; the altitude service and the MNT
    // folder do not.
    res.ChangeSourceCarte = r.CarteRue != avant.CarteRue || r.CarteRelief != avant.CarteRelief ||
                            r.CarteSatellite != avant.CarteSatellite ||
                            r.CarteAttributionRue != avant.CarteAttributionRue ||
                            r.CarteAttributionRelief != avant.CarteAttributionRelief ||
                            r.CarteAttributionSatellite != avant.CarteAttributionSatellite;
    res.reglages = r;
    res.DebugStrivon = chkDebugStrivon->Value();
    res.IsOK = true;
    accept();
    return true;
}

void frmOptions::Annuler() {
    m_resultat.IsOK = false;
    reject();
}

bool frmOptions::AjoutBDD() {
    if (!m_cboBDD)
        return false;
    // The live list: what the combo holds now, additions of this visit included.
    QStringList noms = StringToCbo(m_cboBDD->CboToString());
    // Reads the names from the combo itself, so names added earlier in this visit count.
    const QString nom = txtNomDBB->text();
    // The shared ::AjoutBDD decides and reports; the name appears in the combo only when it
    // returns true.
    if (!::AjoutBDD(noms, nom, m_dossierBases, m_messages))
        return false;
    m_cboBDD->AddItem(nom);
    return true;
}

bool frmOptions::SuppBDD() {
    if (!m_cboBDD)
        return false;
    QStringList noms = StringToCbo(m_cboBDD->CboToString());
    const QStringList avant = noms;
    // The returned index is read against avant, the list as it was before the call; a negative or
    // out-of-range result removes nothing.
    const int i = ::SuppBDD(noms, txtNomDBB->text(), m_messages);
    if (i < 0 || i >= avant.size())
        return false;
    // The combo shows its first item and raises Change when the open database
    // was removed (the window opens "Base" and reloads its list).
    m_cboBDD->RemoveItem(avant[i]);
    return true;
}

ResultatOptions OuvrirOptions(const OptionsCopies& copies, GxCombo* cboBDD,
                              const QString& dossierBases, Messages& messages,
                              const MontreOptions& montre, QWidget* parent) {
    // The dialog lives only for this call. montre runs it, and the result is copied out before the
    // dialog is destroyed.
    frmOptions f(copies, cboBDD, dossierBases, messages, parent);
    montre(f);
    return f.Resultat();
}

ApplicationOptions AppliqueOptions(Reglages& reglages, bool& debug, bool maximise,
                                   const ResultatOptions& r) {
    // When the dialog was not validated, the defaults are returned and reglages and debug are left
    // unchanged.
    ApplicationOptions a;
    if (!r.IsOK)
        return a;
    const int dim = r.oDimLogiciel;
    // The size choice only matters when the preset changed, or when a maximised window got
    // anything but 4. Choosing 4 maximises, unless the window already is maximised. Choosing the
    // stored preset while maximised only restores; for example, preset 2 with "Moyen" picked. Any
    // other choice is stored and resizes the window, restoring it first when it is maximised.
    // Example: not maximised, preset 1, pick 3 gives DimLogiciel 3 and RedimFenetre only. Key 4 is
    // never stored.
    if (dim != reglages.DimLogiciel || (maximise && dim != 4)) {
        if (dim == 4) {
            a.Maximiser = !maximise;
        } else if (maximise && dim == reglages.DimLogiciel) {
            a.Restaurer = true;
        } else {
            reglages.DimLogiciel = dim;
            a.Restaurer = maximise;
            a.RedimFenetre = true;
        }
    }
    const int32_t dimGardee = reglages.DimLogiciel;
    // Compared before reglages is overwritten below; after that, the old style and form are gone.
    a.AppliqueAspect = r.reglages.ButtonStyle != reglages.ButtonStyle ||
                       r.reglages.ButtonForm != reglages.ButtonForm;
    // Every other setting is taken over; the size preset as decided above,
    // the window's place and state and the database list stay the window's.
    Reglages n = r.reglages;
    // r.reglages started as a copy made when the dialog opened. Without these lines, the window's
    // state, position and list from that moment would replace the current ones.
    n.DimLogiciel = dimGardee;
    n.WindowState = reglages.WindowState;
    n.WindowsTop = reglages.WindowsTop;
    n.WindowsLeft = reglages.WindowsLeft;
    n.strBDD = reglages.strBDD;
    n.BDDSel = reglages.BDDSel;
    n.RequeteOrder = reglages.RequeteOrder;
    n.CheminImport = reglages.CheminImport;
    reglages = n;
    debug = r.DebugStrivon;
    // A grid option change also asks for a resize, even when the size preset is unchanged.
    if (r.ChangeOptGrille)
        a.RedimFenetre = true;
    a.InstalleSourceCarte = r.ChangeSourceCarte;
    return a;
}

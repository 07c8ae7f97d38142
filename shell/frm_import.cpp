/*
 * Asks the user to qualify a performance being imported or edited: the sport and place from
 * reference grids, an optional sub-place and type, a comment, optional heart-rate, cadence and
 * calorie figures, and a start date when asked. The constructor lays out a fixed-size dialog from
 * the options. Callers then preset values through ModifPerf, ProposerSport, DemanderDate and the
 * setters, show the dialog, and read IsOK and Reponses. Valider checks the entries and fills a
 * Qualification. The type grid's colour cell is edited through one shared colour combo, and the
 * chosen colour is written to the database at once.
 */
#include "shell/frm_import.h"
#include "shell/placement.h"

#include "browser/gx_grid.h"
#include "common/messages.h"
#include "common/runtime_error.h"
#include "common/shared_tables.h"
#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/gx_label.h"
#include "controls/ordre_lecture.h"
#include "common/date_time.h"
#include "database/reference_tables.h"
#include "trackfiles/track_values.h"

#include <QDebug>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QShowEvent>

namespace {
constexpr int AlignementNom = 262180;
constexpr int Marge = 8;
constexpr int LargeurGrille = 150;
// The sub-place and type lists: wider, so that the type list's "Coul" header
// stays whole beside its 70-pixel names, its three buttons and its scroll bar.
constexpr int LargeurColonneTypes = LargeurGrille + 30;
constexpr int HauteurGrille = 160;
// Sub-place list and its frame, with and without the type list below them.
constexpr int HauteurSousLieu = 69, HauteurSousLieuSeul = 171;
constexpr int HauteurCadreSousLieu = 87, HauteurCadreSousLieuSeul = 191;
// The dialog's width without the figure column and with it.
constexpr int LargeurSansChiffres = 672, LargeurAvecChiffres = 790;
// The longest name of a sport or a place (the lists' MaxSize).
constexpr int LongueurNom = 20;

// Packs a colour as red + 256·green + 65536·blue: (1,2,3) gives 1 + 512 + 196608 = 197121.
// ShowColorPicker compares the grid's colour values in this form.
int32_t valeurCouleur(const CouleurRGB& c) {
    return int32_t(c.r) + 256 * int32_t(c.g) + 65536 * int32_t(c.b);
}

// An empty key (the blank row) counts as 0.
int64_t cleOuZero(GxGrid* g) {
    // No selection, or a row past the last one, also counts as 0.
    if (g->RowSel() < 1 || g->RowSel() > g->NombreLigne())
        return 0;
    const QString t = g->donnees().Texte(g->RowSel(), 0);
    return t.isEmpty() ? 0 : CleEnregistrement(t);
}
} // namespace

// True when the trimmed text reads as a number in the current locale or, failing that, in the C
// form; empty or blank text gives false. With a French locale, "3,5" passes through the locale and
// "3.5" through the fallback.
bool EstNumerique(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    QLocale().toDouble(t, &ok);
    if (!ok)
        t.toDouble(&ok);
    return ok;
}

frmImport::frmImport(const OptionsImport& options, Messages& messages, QWidget* parent)
    : QDialog(parent), m_options(options), m_messages(messages) {
    setWindowTitle(QStringLiteral("Import"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Qt::white);
    setPalette(fond);
    const int style = options.ButtonStyle;

    construitGrilles();
    // x3 is the left edge of the third column, the sub-place frame: 8 + 2·158 = 324.
    const int x3 = Marge + 2 * (LargeurGrille + Marge);

    const int yBas = Marge + HauteurGrille + Marge;
    m_commentaire = new GxFrame(QStringLiteral("Commentaire"), this);
    m_commentaire->setBackColor(RGB(255, 255, 255));
    m_commentaire->setFillColor(RGB(0, 60, 115));
    m_commentaire->setForeColor(RGB(0, 60, 115));
    m_commentaire->setIsTexte(true);
    // The width is 324 + 180 + 12 - 8 = 508, which runs under all three grid columns.
    m_commentaire->setGeometry(Marge, yBas, x3 + LargeurColonneTypes + 12 - Marge, 84);

    const bool cardio = options.GrilleCardio, cadence = options.GrillePedalage;
    // The dialog is 790 wide when the heart-rate or cadence figures are shown, 672 otherwise.
    const int largeur = cardio || cadence ? LargeurAvecChiffres : LargeurSansChiffres;
    // xc = 324 + 180 + 12 + 8 = 524: the figure column, right of the sub-place frame.
    const int xc = x3 + LargeurColonneTypes + 12 + Marge;
    construitChiffres(xc);

    m_cmdValider = new GxButton(QStringLiteral("Valider"), this);
    m_cmdAnnuler = new GxButton(QStringLiteral("Annuler"), this);
    // yBas is 8 + 160 + 8 = 176, so the dialog is 176 + 84 + 8 = 268 high.
    const int hauteur = yBas + 84 + Marge;
    // The buttons stand at the bottom right, with Valider 32 pixels above Annuler.
    m_cmdAnnuler->setGeometry(largeur - Marge - 100, hauteur - Marge - 26, 100, 26);
    m_cmdValider->setGeometry(largeur - Marge - 100, hauteur - Marge - 26 - 32, 100, 26);
    // The start of a performance without a date, above the buttons (shown
    // only when asked for).
    m_lblDate = new GxLabel(QStringLiteral("Départ"), this);
    m_lblDate->setGeometry(xc, hauteur - Marge - 26 - 32 - 52, 140, 16);
    m_txtDate = new QLineEdit(this);
    m_txtDate->setPlaceholderText(QStringLiteral("JJ/MM/AAAA HH:MM:SS"));
    m_txtDate->setMaxLength(19);
    m_txtDate->setGeometry(xc, hauteur - Marge - 26 - 32 - 34, 140, 22);
    m_lblDate->hide();
    m_txtDate->hide();
    m_cmdValider->setButtonTheme(style);
    m_cmdAnnuler->setButtonTheme(style);
    connect(m_cmdValider, &GxButton::Click, this, [this] { Valider(); });
    connect(m_cmdAnnuler, &GxButton::Click, this, &frmImport::Annuler);

    // The colour picker of the type list, shown over the colour cell.
    m_cboColor = new GxCombo(this);
    m_cboColor->setColCombo(true);
    m_cboColor->SetTabCouleur(TabCouleurType);
    m_cboColor->setButtonStyle(style);
    m_cboColor->hide();
    // The filter hides the combo when it loses focus; see eventFilter.
    m_cboColor->installEventFilter(this);
    connect(m_type, &GxGrid::ShowColorPicker, this, &frmImport::ShowColorPicker);
    connect(m_cboColor, &GxCombo::Change, this, &frmImport::CouleurChoisie);

    setFixedSize(largeur, hauteur);
    LectureEnOrdre(this);
}

void frmImport::construitGrilles() {
    m_sport = new GxGrid(this);
    m_lieu = new GxGrid(this);
    m_fraSousLieu = new GxFrame(QStringLiteral("Sous-lieu"), this);
    m_fraSousLieu->setBackColor(RGB(255, 255, 255));
    m_fraSousLieu->setFillColor(RGB(0, 60, 115));
    m_fraSousLieu->setForeColor(RGB(0, 60, 115));
    m_sousLieu = new GxGrid(m_fraSousLieu);
    m_type = new GxGrid(this);
    const int x2 = Marge + LargeurGrille + Marge, x3 = x2 + LargeurGrille + Marge;
    m_sport->setGeometry(Marge, Marge, LargeurGrille, HauteurGrille);
    m_lieu->setGeometry(x2, Marge, LargeurGrille, HauteurGrille);
    const bool types = m_options.GrilleType;
    // The sub-place frame and grid take the whole column when the type grid is hidden, and only
    // its upper part otherwise.
    m_fraSousLieu->setGeometry(x3, Marge - 6, LargeurColonneTypes + 12,
                               types ? HauteurCadreSousLieu : HauteurCadreSousLieuSeul);
    m_sousLieu->setGeometry(6, 16, LargeurColonneTypes,
                            types ? HauteurSousLieu : HauteurSousLieuSeul);
    // The type grid starts 4 pixels above the frame's bottom (8 + 87 - 4 = 91) and is 160 - 87 + 4
    // = 77 high, so it ends at 168, level with the other grids.
    m_type->setGeometry(x3 + 6, Marge + HauteurCadreSousLieu - 4, LargeurColonneTypes,
                        HauteurGrille - HauteurCadreSousLieu + 4);

    prepareGrille(m_sport, &TableSport, QStringLiteral("Sport"), LargeurGrille - 20, LongueurNom);
    m_sport->setRequete(RequeteListeReference(TableSport));
    prepareGrille(m_lieu, &TableLieu, QStringLiteral("Lieu"), LargeurGrille - 20, LongueurNom);
    m_lieu->setRequete(RequeteListeReference(TableLieu));
    prepareGrille(m_sousLieu, &TableSousLieu, QString(), LargeurColonneTypes, LongueurNom);
    // The sub-place grid is linked to the place grid, and choixLieu reloads it for the place
    // chosen.
    m_sousLieu->setGridLien(m_lieu);
    m_sousLieu->RefreshGrid();
    // The blank row lets the type be left empty; cleOuZero reads it as 0.
    m_type->setWithBlankItem(true);
    prepareGrille(m_type, &TableType, QStringLiteral("Type"), 70, 12);
    // Column 2 exists only on the type grid, because prepareGrille adds it for TableType; this
    // step must therefore come after prepareGrille.
    clsColumns& coul = m_type->Columns(2);
    coul.Caption = QStringLiteral("Coul");
    coul.setWidth(40);
    coul.ColorPicker = true;
    m_type->setRequete(RequeteListeReference(TableType));
    m_type->setVisible(types);
    connect(m_lieu, &GxGrid::RowColChange, this, &frmImport::choixLieu);
}

void frmImport::construitChiffres(int xc) {
    // The figures, one under the other; only those of the options shown.
    const bool cardio = m_options.GrilleCardio, cadence = m_options.GrillePedalage;
    int yc = Marge;
    // Each box adds its label to the given list whether it is shown or not. yc moves down 28 only
    // for a shown box, so the shown boxes stack without gaps.
    auto boite = [&](const QString& libelle, int max, QList<GxLabel*>& labels, bool visible) {
        auto* l = new GxLabel(libelle, this);
        l->setGeometry(xc, yc + 3, 100, 16);
        auto* t = new QLineEdit(this);
        t->setMaxLength(max);
        t->setGeometry(xc + 102, yc, 40, 22);
        l->setVisible(visible);
        t->setVisible(visible);
        labels << l;
        if (visible)
            yc += 28;
        return t;
    };
    // Cadence comes first, so when both options are on, the cadence boxes take the top two places.
    m_txtCadMoy = boite(QStringLiteral("Cad pédal moy"), 3, m_labelsCadence, cadence);
    m_txtCadMax = boite(QStringLiteral("Cad pédal max"), 3, m_labelsCadence, cadence);
    m_txtFCMoy = boite(QStringLiteral("Fréq cardiaq moy"), 3, m_labelsCardio, cardio);
    m_txtFCMax = boite(QStringLiteral("Fréq cardiaq max"), 3, m_labelsCardio, cardio);
    m_txtKCal = boite(QStringLiteral("KCalories"), 4, m_labelsCardio, cardio);
}

frmImport::~frmImport() {
    // A sport offered for a device, then not taken: the list is as it was.
    if (m_isOK || m_sportAjoute <= 0 || !m_options.Db)
        return;
    try {
        if (!ReferenceUtilisee(*m_options.Db, TableSport, m_sportAjoute))
            SupprimeReference(*m_options.Db, TableSport, m_sportAjoute);
    } catch (const RuntimeError& e) {
        // A failure here is only logged, so no exception leaves the destructor.
        qWarning().noquote() << e.description;
    }
}

void frmImport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placed only on shows the program asks for, not on spontaneous ones sent by the window
    // system.
    if (!event->spontaneous())
        PlaceDialogue(this); // centred on the main window, whole on the screen
}

void frmImport::prepareGrille(GxGrid* g, const TableReference* table, const QString& caption,
                              int largeur, int maxSize) {
    g->setButtonStyle(m_options.ButtonStyle);
    g->setDb(m_options.Db);
    g->setMessages(&m_messages);
    // Column 0 holds the hidden record key and column 1 the name; the key, the key value and the
    // shown field point at those columns.
    g->AddColumn(0).Visible = false;
    clsColumns& c = g->AddColumn(1);
    c.Caption = caption;
    c.Alignement = AlignementNom;
    c.setWidth(largeur);
    c.MaxSize = maxSize;
    if (table == &TableType)
        g->AddColumn(2);
    g->setTable(table);
    g->setKey(0);
    g->setValKey(0);
    g->setValChamp(1);
    g->setNomKey(QLatin1String(table->nomKey));
    g->setAjSupMod(true);
}

// Runs on each row change of the place grid. A row outside 1..count, or a key that fails to parse,
// leaves the sub-places as they were. Otherwise the sub-place header takes the place's name, and
// the list reloads with that place's sub-places.
void frmImport::choixLieu(int ligne) {
    if (ligne < 1 || ligne > m_lieu->NombreLigne())
        return;
    const QString cle = m_lieu->donnees().Texte(ligne, 0);
    int64_t k = 0;
    try {
        k = CleEnregistrement(cle);
    } catch (const RuntimeError&) {
        return;
    }
    m_sousLieu->Columns(1).Caption = m_lieu->donnees().Texte(ligne, 1);
    m_sousLieu->setRequete(RequeteListeReference(TableSousLieu, k));
}

void frmImport::DemanderDate() {
    m_demandeDate = true;
    m_lblDate->show();
    m_txtDate->show();
}

void frmImport::ProposerSport(const QString& nom) {
    // The name is cut to the 20-character limit and trimmed before and after the cut, so the cut
    // leaves no trailing spaces.
    const QString sport = nom.trimmed().left(LongueurNom).trimmed();
    if (sport.isEmpty())
        return;
    // An existing sport, compared without regard to case, is selected instead of adding a
    // duplicate.
    for (int i = 1; i <= m_sport->NombreLigne(); ++i)
        if (m_sport->donnees().Texte(i, 1).compare(sport, Qt::CaseInsensitive) == 0) {
            m_sport->setRowSel(i);
            return;
        }
    if (!m_options.Db)
        return;
    try {
        // The new key is kept so that the destructor can remove the sport if the dialog is not
        // validated.
        m_sportAjoute = AjouteReference(*m_options.Db, TableSport, sport);
    } catch (const RuntimeError& e) {
        // Not offered, then: the user chooses the sport as for any outing.
        qWarning().noquote() << e.description;
        return;
    }
    // The sport list is reloaded so that the new row can be selected by its key in column 0.
    m_sport->setRequete(RequeteListeReference(TableSport));
    m_sport->SelectRowItem(QString::number(m_sportAjoute), 0);
}

void frmImport::setKCal(const QString& text) {
    m_txtKCal->setText(text);
}

void frmImport::setFCMoy(const QString& text) {
    m_txtFCMoy->setText(text);
}

void frmImport::setFCMax(const QString& text) {
    m_txtFCMax->setText(text);
}

// Selects the first row whose name matches exactly, case included; a name with no match leaves the
// selection as it was.
bool frmImport::selectionneNom(GxGrid* g, const QString& nom) {
    for (int i = 1; i <= g->NombreLigne(); ++i)
        if (g->donnees().Texte(i, 1) == nom) {
            g->setRowSel(i);
            return true;
        }
    return false;
}

void frmImport::ModifPerf(const QString& sport, const QString& lieu, const QString& sousLieu,
                          const QString& type, const QString& commentaire, const QString& fcMoy,
                          const QString& fcMax, const QString& kCal, const QString& cadMoy,
                          const QString& cadMax) {
    // A name with no match leaves its grid's selection unchanged; the results are not checked.
    selectionneNom(m_sport, sport);
    selectionneNom(m_lieu, lieu);
    selectionneNom(m_sousLieu, sousLieu);
    selectionneNom(m_type, type);
    m_commentaire->setText(commentaire);
    m_txtFCMoy->setText(fcMoy);
    m_txtFCMax->setText(fcMax);
    m_txtKCal->setText(kCal);
    m_txtCadMoy->setText(cadMoy);
    m_txtCadMax->setText(cadMax);
}

bool frmImport::Valider() {
    // Each refusal shows its message, and Valider returns false with the dialog still open.
    auto refuse = [this](const char* texte) {
        m_messages.warning(QString::fromUtf8(texte));
        return false;
    };
    const auto choisie = [](GxGrid* g) {
        return g->RowSel() >= 1 && g->RowSel() <= g->NombreLigne();
    };
    if (!choisie(m_sport))
        return refuse("ERR-001.040 Veuillez-selectionner un sport");
    if (!choisie(m_lieu))
        return refuse("ERR-001.041 Veuillez-selectionner un Lieu");
    // vide is true for an empty field or a number, so an optional figure may be left blank.
    const auto vide = [](QLineEdit* t) { return t->text().isEmpty() || EstNumerique(t->text()); };
    if (!vide(m_txtFCMoy))
        return refuse("ERR-001.042 Fréq cardiaque moyen au format numérique");
    if (!vide(m_txtFCMax))
        return refuse("ERR-001.043 Fréq cardiaque max au format numérique");
    if (!vide(m_txtCadMoy))
        return refuse("ERR-001.044 Cadence de pédalage moyen au format numérique");
    if (!vide(m_txtCadMax))
        return refuse("ERR-001.045 Cadence de pédalage max au format numérique");
    if (!vide(m_txtKCal))
        return refuse("ERR-001.046 Nombre de calories au format numérique");
    QDateTime date;
    if (m_demandeDate) {
        // The regional short date with its time, or the stored form.
        date = LireDateTexte(m_txtDate->text());
        if (!date.isValid())
            return refuse("ERR-001.047 Veuillez saisir la date de départ (JJ/MM/AAAA HH:MM:SS)");
        // The date must lie between the start of 1980 and the present moment, in local time.
        if (date < DateHeure(1980, 1, 1, 0, 0, 0) || date > MaintenantLocal())
            return refuse("ERR-001.048 La date de départ doit être comprise entre 1980 et "
                          "aujourd'hui");
    }
    try {
        // The duplicate check runs only when a start date was asked for and a database is open.
        if (date.isValid() && m_options.Db && PerformancePresente(*m_options.Db, date))
            return refuse("ERR-001.052 Cet enregistrement est déjà présent dans la base");
        Qualification q;
        q.DatePerf = date;
        q.KeySport = CleEnregistrement(m_sport->donnees().Texte(m_sport->RowSel(), 0));
        q.KeyLieu = CleEnregistrement(m_lieu->donnees().Texte(m_lieu->RowSel(), 0));
        // The sub-place and type may be left blank; the type is also 0 when its grid is not
        // offered.
        q.KeySousLieu = cleOuZero(m_sousLieu);
        q.KeyType = m_options.GrilleType ? cleOuZero(m_type) : 0;
        q.Commentaire = m_commentaire->Text();
        q.CadMoy = m_txtCadMoy->text();
        q.CadMax = m_txtCadMax->text();
        q.FCMoy = m_txtFCMoy->text();
        q.FCMax = m_txtFCMax->text();
        q.KCal = m_txtKCal->text();
        m_reponses = q;
    } catch (const RuntimeError& e) {
        m_messages.critical(MessageErreurB(
            QStringLiteral("ERR-001.102 "), e,
            QStringLiteral(") dans Feuille frmMain.cmdImportValider_Click (ligne "), 0));
        return false;
    }
    // m_isOK is set before Annuler runs, so Annuler accepts instead of rejecting; it also stops
    // the destructor from removing an offered sport.
    m_isOK = true;
    Annuler();
    return true;
}

void frmImport::Annuler() {
    // The colour combo is hidden first, whichever way the dialog ends.
    m_cboColor->hide();
    if (m_isOK)
        accept();
    else
        reject();
}

bool frmImport::eventFilter(QObject* watched, QEvent* event) {
    // The colour combo goes when the focus goes elsewhere (not to its own
    // open list), so that its swatch never stays over another cell.
    if (watched == m_cboColor && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        m_cboColor->hide();
    return QDialog::eventFilter(watched, event);
}

// Shows the colour combo over the cell the type grid reports, mapped into dialog coordinates and
// at least 40 by 20. The cell's value is looked up among the type colours from entry 1 onward; an
// unknown value selects swatch 0. Signals are blocked while presetting, so CouleurChoisie does not
// write the old colour back.
void frmImport::ShowColorPicker(int colour, int x, int y, int w, int h, bool visible) {
    if (!visible) {
        m_cboColor->hide();
        return;
    }
    int swatch = 0;
    for (int i = 1; i < int(TabCouleurType.size()); ++i)
        if (valeurCouleur(TabCouleurType[size_t(i)]) == colour) {
            swatch = i;
            break;
        }
    m_cboColor->blockSignals(true);
    m_cboColor->setColSel(swatch);
    m_cboColor->blockSignals(false);
    const QPoint coin = m_type->mapTo(this, QPoint(x, y));
    m_cboColor->setGeometry(coin.x(), coin.y(), std::max(w, 40), std::max(h, 20));
    m_cboColor->show();
    m_cboColor->raise();
    m_cboColor->setFocus();
}

void frmImport::CouleurChoisie() {
    const int swatch = m_cboColor->ColSel();
    // Swatch 0, or one outside the table, writes nothing.
    if (swatch < 1 || swatch >= int(TabCouleurType.size()))
        return;
    try {
        const int ligne = m_type->RowSel();
        if (ligne < 1 || ligne > m_type->NombreLigne())
            throw RuntimeError::indiceHorsPlage();
        // The colour is written to the database at once, not on Valider, and the grid is flagged
        // for reloading, so the caller refreshes it even after Annuler.
        const int64_t cle = CleEnregistrement(m_type->donnees().Texte(ligne, 0));
        MajCouleurType(*m_options.Db, cle, valeurCouleur(TabCouleurType[size_t(swatch)]));
        m_type->RefreshCurrentRow();
        m_rechargeGrille = true;
    } catch (const RuntimeError& e) {
        m_messages.critical(
            MessageErreurA(QStringLiteral("ERR-001.112 "), e,
                           QStringLiteral(" dans Feuille frmMain.cboColor_Change (ligne "), 0));
    }
}

// The default way to show the dialog: modal, returning when it closes. A caller can pass another
// MontreImport to ModifPerf.
MontreImport MontreModal() {
    return [](frmImport& f) { f.exec(); };
}

// Presets the dialog from up to ten texts in order and shows it through montre. The answers are
// saved with MajPerformance only when the dialog was validated and a database is open.
// RechargeGrille is reported even on cancel, since a colour may already have been saved.
ResultatModifPerf ModifPerf(const OptionsImport& options, int64_t key, const QStringList& textes,
                            Messages& messages, const MontreImport& montre, QWidget* parent) {
    ResultatModifPerf r;
    frmImport f(options, messages, parent);
    // A missing text is empty: a list of 4 fills the sport, place, sub-place and type, and the
    // other fields stay empty.
    const auto t = [&](int i) { return i < textes.size() ? textes[i] : QString(); };
    f.ModifPerf(t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9));
    montre(f);
    r.RechargeGrille = f.RechargeGrille();
    if (!f.IsOK())
        return r;
    r.IsOK = true;
    r.Commentaire = f.Reponses().Commentaire;
    r.Enregistre =
        options.Db && MajPerformance(*options.Db, key, f.Reponses(), messages, options.GrilleType);
    return r;
}

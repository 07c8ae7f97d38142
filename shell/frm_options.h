#pragma once
// The "Options" dialog: works on a copy of the settings, the debug flag and
// the window's size preset, hands them back on "Valider"; its database-list
// frame acts at once on the window's live database combo.
#include "common/settings.h"
#include "common/settings_sources.h" // ErreurModeleTuiles, ErreurServiceAltitude

#include <QDialog>

#include <functional>

class GxButton;
class GxCheckBox;
class GxCombo;
class GxFrame;
class GxLabel;
class Messages;
class QLineEdit;

// What the window hands to the dialog.
struct OptionsCopies {
    Reglages reglages;         // a copy of the settings in memory
    bool DebugStrivon = false; // the debug flag (never saved)
    bool Maximise = false;     // the window is maximized: the size shows "Maximizé"
};

// What "Valider" hands back.
struct ResultatOptions {
    bool IsOK = false;
    Reglages reglages;
    bool DebugStrivon = false;
    int oDimLogiciel = 1;
    bool ChangeOptGrille = false; // a grid option or the units changed
    // A map template or credit changed: the window installs its map source
    // again (its cache of a changed template is then purged).
    bool ChangeSourceCarte = false;
};

// Check of the elevation folder setting, empty when it is acceptable: empty
// or an existing folder. The address checks are ErreurModeleTuiles and
// ErreurServiceAltitude.
QString ErreurDossierMNT(const QString& dossier);

class frmOptions : public QDialog {
    Q_OBJECT

public:
    // cboBDD: the window's database combo (the live list), changed at once by
    // "Ajouter" and "Supprimer"; dossierBases: where the database files are.
    frmOptions(const OptionsCopies& copies, GxCombo* cboBDD, const QString& dossierBases,
               Messages& messages, QWidget* parent = nullptr);
    ~frmOptions() override;

    const ResultatOptions& Resultat() const { return m_resultat; }
    bool IsOK() const { return m_resultat.IsOK; }

    bool Valider();
    void Annuler();
    // "Ajouter" and "Supprimer" of the database frame.
    bool AjoutBDD();
    bool SuppBDD();
    // "Sauvegarder la base…" and "Restaurer une sauvegarde…" of the same frame,
    // on the database the window's combo shows (frm_options_sauvegardes.cpp).
    void SauvegarderBDD();
    bool RestaurerBDD();
    // The copy to put back for a database name (empty when cancelled); the
    // dialog frmSauvegardes unless replaced.
    std::function<QString(const QString&)> ChoixSauvegarde;
    // The list of fields: inserts "{name}" at the caret.
    void ListeFormatageChange();
    // The validation alone (messages, faulty text selected); true when it passes.
    bool VerifOption();

    // The controls, for tests and pictures.
    GxCombo* cboDimension;
    QLineEdit* txtPreformatage;
    GxCombo* cboListeFormatage;
    GxCheckBox* chkIconeStart;
    GxCheckBox* chkIconeAltMax;
    GxCheckBox* chkIconeAltMin;
    GxCheckBox* chkTrajetEchelle;
    GxCombo* cboTrajetPlan;
    GxCombo* cboCouleurTrajet;
    GxButton* cmdViderCache;
    QLineEdit* txtFixAltitude;
    QLineEdit* txtNomDBB;
    GxButton* cmdAjoutBDD;
    GxButton* cmdSuppBDD;
    GxButton* cmdSauvegarderBDD;
    GxButton* cmdRestaurerBDD;
    GxCheckBox* chkGrilleType;
    GxCheckBox* chkGrillePedalage;
    GxCheckBox* chkGrilleCardio;
    GxCheckBox* chkUniteNautique;
    GxCombo* cboButtonStyle;
    GxCombo* cboButtonForm;
    GxCheckBox* chkDebugStrivon;
    GxCheckBox* chkForcage500;
    QLineEdit* txtPortStrivon;
    QLineEdit* txtVisionneuseKML;
    QLineEdit* txtCarteRue;
    QLineEdit* txtCarteRelief;
    QLineEdit* txtCarteSatellite;
    QLineEdit* txtAttributionRue;
    QLineEdit* txtAttributionRelief;
    QLineEdit* txtAttributionSatellite;
    QLineEdit* txtServiceAltitude;
    QLineEdit* txtDossierMNT;
    GxButton* cmdDossierMNT;
    // The folder chooser of "…" (start folder in, chosen folder out, empty
    // when cancelled); the system's folder dialog unless replaced.
    std::function<QString(const QString&)> ChoixDossier;
    void ChoisirDossierMNT();
    QList<GxLabel*> lblAPropos; // one per line of TexteAPropos()
    GxButton* cmdValider;
    GxButton* cmdAnnuler;
    QList<GxFrame*> cadres;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The dialog's frames, each with its controls, at (x, y) in the dialog.
    void construitCadres();
    GxFrame* nouveauCadre(const QString& titre, int x, int y, int hauteur);
    GxFrame* cadreDimension(int x, int y);
    GxFrame* cadrePreformatage(int x, int y);
    GxFrame* cadreTrajet(int x, int y);
    GxFrame* cadreAltitude(int x, int y);
    GxFrame* cadreMontre(int x, int y);
    GxFrame* cadreAPropos(int x, int y);
    GxFrame* cadreBases(int x, int y);
    GxFrame* cadreGrille(int x, int y);
    GxFrame* cadreAspect(int x, int y);
    GxFrame* cadreSources(int x, int y);
    // The checks of "Valider", one for each frame that has some; each reports
    // its fault and selects the faulty text.
    bool verifiePreformatage();
    bool verifieTrajet();
    bool verifieAltitude();
    bool verifieSources();
    void remplitListes();
    // Every copy into its control.
    void chargeValeurs();
    void appliqueStyle(int style);

    OptionsCopies m_copies;
    GxCombo* m_cboBDD;
    QString m_dossierBases;
    Messages& m_messages;
    ResultatOptions m_resultat;
};

// The text of the "A propos" frame.
QString TexteAPropos();

// Shows the dialog modally (the program: exec(); tests: a script).
using MontreOptions = std::function<void(frmOptions&)>;

// The "Options" command: the dialog on copies; its result.
ResultatOptions OuvrirOptions(const OptionsCopies& copies, GxCombo* cboBDD,
                              const QString& dossierBases, Messages& messages,
                              const MontreOptions& montre, QWidget* parent = nullptr);

// What the window does with a confirmed result: the settings and the debug
// flag are taken over, and these tell which of its routines to run.
struct ApplicationOptions {
    bool Maximiser = false;      // showMaximized (the resize rule lays the window out)
    bool Restaurer = false;      // back to the normal state
    bool RedimFenetre = false;   // full layout from the size preset, centred (reloads the list)
    bool AppliqueAspect = false; // button style or form changed: AppliqueAspect + grids refreshed
    bool InstalleSourceCarte = false; // a map template or credit changed: installeSourceCarte
};
ApplicationOptions AppliqueOptions(Reglages& reglages, bool& debug, bool maximise,
                                   const ResultatOptions& r);

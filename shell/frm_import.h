#pragma once
// The qualifying dialog "Import": sport, place, sub-place and type chosen in
// four lists that also edit those tables in place, a comment, and the
// optional heart-rate, cadence and calorie figures. Also the modification of
// a stored performance's qualification (the main window's "ModifPerf").
#include "database/database.h"
#include "database/performance_store.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class GxButton;
class GxCombo;
class GxFrame;
class GxGrid;
class GxLabel;
class Messages;
class QLineEdit;

// What the dialog is given by its caller: the open database and the options
// of the main window.
struct OptionsImport {
    DatabasePtr Db;
    bool GrilleType = false;
    bool GrilleCardio = false;
    bool GrillePedalage = false;
    int ButtonStyle = 1;
};

class frmImport : public QDialog {
    Q_OBJECT

public:
    frmImport(const OptionsImport& options, Messages& messages, QWidget* parent = nullptr);
    ~frmImport() override;

    // Figures given before the dialog is shown (empty: none).
    void setKCal(const QString& text);
    void setFCMoy(const QString& text);
    void setFCMax(const QString& text);
    // The performance has no date (its file gave none): the dialog shows a
    // "Départ" box, which "Valider" checks (a date from 1980 to now, not yet
    // stored) and gives in Reponses().DatePerf.
    void DemanderDate();
    // The sport a device named (its French name): the sport row of that name
    // (case ignored) is chosen; when there is none, it is added to the
    // sports and chosen, and taken away again if the dialog is not
    // validated and no performance uses it.
    void ProposerSport(const QString& nom);

    // Presets the dialog for a stored performance: the rows of these names
    // (exact comparison) in the sport, place, sub-place and type lists, the
    // comment and the five figures.
    void ModifPerf(const QString& sport, const QString& lieu, const QString& sousLieu,
                   const QString& type, const QString& commentaire, const QString& fcMoy,
                   const QString& fcMax, const QString& kCal, const QString& cadMoy,
                   const QString& cadMax);

    // Out, read after the dialog closed.
    bool IsOK() const { return m_isOK; }
    bool RechargeGrille() const { return m_rechargeGrille; }
    const Qualification& Reponses() const { return m_reponses; }

    // "Valider" and "Annuler" (the buttons call these).
    bool Valider();
    void Annuler();

    // The controls, for the window's tests and pictures.
    GxGrid* GxGridSport() const { return m_sport; }
    GxGrid* GxGridLieu() const { return m_lieu; }
    GxGrid* GxGridSousLieu() const { return m_sousLieu; }
    GxGrid* GxGridType() const { return m_type; }
    GxFrame* fraSousLieu() const { return m_fraSousLieu; }
    GxFrame* fraCommentaire() const { return m_commentaire; }
    GxCombo* cboColor() const { return m_cboColor; }
    QLineEdit* txtCadMoy() const { return m_txtCadMoy; }
    QLineEdit* txtCadMax() const { return m_txtCadMax; }
    QLineEdit* txtFCMoy() const { return m_txtFCMoy; }
    QLineEdit* txtFCMax() const { return m_txtFCMax; }
    QLineEdit* txtKCal() const { return m_txtKCal; }
    QLineEdit* txtDate() const { return m_txtDate; }
    GxButton* cmdValider() const { return m_cmdValider; }
    GxButton* cmdAnnuler() const { return m_cmdAnnuler; }
    // Shows the colour combo over the type list's colour cell (what the list's
    // ShowColorPicker asks for) and applies a colour picked in it.
    void ShowColorPicker(int colour, int x, int y, int w, int h, bool visible);
    void CouleurChoisie();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sport, place, sub-place and type lists; the figure boxes from x.
    void construitGrilles();
    void construitChiffres(int x);
    void prepareGrille(GxGrid* g, const struct TableReference* table, const QString& caption,
                       int largeur, int maxSize);
    void choixLieu(int ligne);
    bool selectionneNom(GxGrid* g, const QString& nom);

    OptionsImport m_options;
    Messages& m_messages;
    bool m_isOK = false;
    bool m_rechargeGrille = false;
    Qualification m_reponses;

    GxGrid* m_sport;
    GxGrid* m_lieu;
    GxGrid* m_sousLieu;
    GxGrid* m_type;
    GxFrame* m_fraSousLieu;
    GxFrame* m_commentaire;
    GxCombo* m_cboColor;
    QLineEdit* m_txtCadMoy;
    QLineEdit* m_txtCadMax;
    QLineEdit* m_txtFCMoy;
    QLineEdit* m_txtFCMax;
    QLineEdit* m_txtKCal;
    QList<GxLabel*> m_labelsCardio;
    QList<GxLabel*> m_labelsCadence;
    GxLabel* m_lblDate;
    QLineEdit* m_txtDate;
    bool m_demandeDate = false;
    int64_t m_sportAjoute = 0; // the key of the sport ProposerSport added, 0: none
    GxButton* m_cmdValider;
    GxButton* m_cmdAnnuler;
};

// Shows a dialog modally (the program: exec(); tests: a script that fills
// and closes it).
using MontreImport = std::function<void(frmImport&)>;
MontreImport MontreModal();

// The main window's change of the selected stored performance: the dialog
// preset with the row's texts (sport, place, sub-place, type, comment,
// average and maximum heart rate, kilocalories, average and maximum
// cadence), then on "Valider" the stored row updated.
struct ResultatModifPerf {
    bool IsOK = false;           // closed with "Valider"
    bool Enregistre = false;     // and the row was updated
    QString Commentaire;         // for the window's comment frame
    bool RechargeGrille = false; // a type colour changed: reload the list (even after "Annuler")
};
ResultatModifPerf ModifPerf(const OptionsImport& options, int64_t key, const QStringList& textes,
                            Messages& messages, const MontreImport& montre,
                            QWidget* parent = nullptr);

// The general numeric test of a typed figure: signs, decimals in the regional
// or plain form and exponents pass; blanks around it are allowed.
bool EstNumerique(const QString& text);

/*
 * Lists the saved copies of one database for the user to choose one to restore, or picks another
 * file through ChoixFichier. The combo and Chemins are filled in step, so entry i of the combo
 * (numbered from 1) is Chemins[i - 1]. Restaurer and AutreFichier set Choix and accept; Annuler
 * rejects and leaves Choix empty. The caller reads Choix after exec.
 */
#include "shell/frm_sauvegardes.h"

#include "controls/graphics.h"
#include "controls/gx_button.h"
#include "controls/gx_combo.h"
#include "controls/gx_frame.h"
#include "controls/ordre_lecture.h"
#include "database/backups.h"
#include "shell/placement.h"
#include "shell/restauration_base.h"

#include <QFileDialog>

namespace {
constexpr int Marge = 6;
constexpr int Largeur = 320;
}

frmSauvegardes::frmSauvegardes(const QString& name, const QString& dataFolder, int buttonStyle,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Restaurer une sauvegarde"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, Qt::white);
    setPalette(fond);

    fraSauvegardes = new GxFrame("Sauvegardes de la base « " + name + " »", this);
    fraSauvegardes->setBackColor(RGB(255, 255, 255));
    fraSauvegardes->setFillColor(RGB(0, 60, 115));
    fraSauvegardes->setForeColor(RGB(0, 60, 115));
    fraSauvegardes->setGeometry(Marge, Marge, Largeur, 48);
    cboSauvegardes = new GxCombo(fraSauvegardes);
    cboSauvegardes->setGeometry(10, 17, Largeur - 20, 21);
    for (const Sauvegarde& s : ListeSauvegardes(dataFolder, name)) {
        Chemins << s.chemin;
        cboSauvegardes->AddItem(TexteSauvegarde(s.chemin));
    }
    // With no copies, the combo shows a placeholder and Restaurer is disabled, leaving only
    // another file or cancellation.
    if (!Chemins.isEmpty())
        cboSauvegardes->setItem(1);
    else
        cboSauvegardes->setText(QStringLiteral("Aucune sauvegarde"));

    // The frame sits at y 6 and is 48 high, so its bottom is 53 and the buttons start at y 60.
    const int y = fraSauvegardes->geometry().bottom() + 1 + Marge;
    // (320 - 12) / 3 gives 102-pixel buttons at x 6, 114 and 224, with the last one ending at 326.
    const int l = (Largeur - 2 * Marge) / 3;
    cmdRestaurer = new GxButton(QStringLiteral("Restaurer"), this);
    cmdRestaurer->setGeometry(Marge, y, l, 26);
    cmdRestaurer->setEnabled(!Chemins.isEmpty());
    cmdAutreFichier = new GxButton(QStringLiteral("Autre fichier…"), this);
    cmdAutreFichier->setGeometry(2 * Marge + l, y, l, 26);
    cmdAnnuler = new GxButton(QStringLiteral("Annuler"), this);
    cmdAnnuler->setGeometry(Marge + Largeur - l, y, l, 26);
    setFixedSize(Largeur + 2 * Marge, y + 26 + Marge);

    cboSauvegardes->raise(); // its list opens over the buttons
    cboSauvegardes->setButtonStyle(buttonStyle);
    for (GxButton* b : {cmdRestaurer, cmdAutreFichier, cmdAnnuler})
        b->setButtonTheme(buttonStyle);

    // dataFolder is captured by value because the parameter is a reference that does not outlive
    // the constructor.
    ChoixFichier = [this, dataFolder] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Restaurer une sauvegarde"),
                                            DossierSauvegardes(dataFolder),
                                            QStringLiteral("Bases Strivon (*.db);;Tous les "
                                                           "fichiers (*)"));
    };
    connect(cmdRestaurer, &GxButton::Click, this, &frmSauvegardes::Restaurer);
    connect(cmdAutreFichier, &GxButton::Click, this, &frmSauvegardes::AutreFichier);
    connect(cmdAnnuler, &GxButton::Click, this, [this] { reject(); });
    LectureEnOrdre(this);
}

void frmSauvegardes::Restaurer() {
    const int i = cboSauvegardes->Item();
    // An index outside the list, such as the placeholder with no copies, leaves the dialog open
    // with Choix unchanged.
    if (i < 1 || i > Chemins.size())
        return;
    Choix = Chemins[i - 1];
    accept();
}

void frmSauvegardes::AutreFichier() {
    const QString f = ChoixFichier ? ChoixFichier() : QString();
    // An empty name means the file dialog was cancelled, so the dialog stays open for another
    // choice.
    if (f.isEmpty())
        return;
    Choix = f;
    accept();
}

void frmSauvegardes::showEvent(QShowEvent* event) {
    PlaceDialogue(this);
    QDialog::showEvent(event);
}

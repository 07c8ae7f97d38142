/*
 * The modal name dialog. The caller sets Nom, MaxLength and ButtonStyle before showing it, and
 * Form_Load copies them into the controls on each show. "Valider" writes the typed text back into
 * Nom and sets IsOK before closing. "Annuler" only rejects, so Nom and IsOK keep the values they
 * had.
 */
#include "shell/frm_nom.h"

#include "controls/gx_button.h"
#include "controls/ordre_lecture.h"
#include "shell/placement.h"

#include <QLineEdit>

namespace {
constexpr int kTwipsPerPixel = 15;
}

frmNom::frmNom(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Nom"));
    setModal(true);
    // 2835 / 15 = 189 by 780 / 15 = 52 pixels.
    setFixedSize(2835 / kTwipsPerPixel, 780 / kTwipsPerPixel);
    txtNom = new QLineEdit(this);
    txtNom->setObjectName("txtNom");
    txtNom->setAccessibleName(QStringLiteral("Nom")); // the box has no label but the title
    txtNom->setGeometry(6, 6, width() - 12, 20);
    cmdValider = new GxButton(QStringLiteral("Valider"), this);
    cmdValider->setObjectName("cmdValider");
    cmdAnnuler = new GxButton(QStringLiteral("Annuler"), this);
    cmdAnnuler->setObjectName("cmdAnnuler");
    // The two buttons share the width left after three 6-pixel gaps: (189 − 18) / 2 = 85 pixels
    // each.
    const int largeur = (width() - 18) / 2;
    cmdValider->setGeometry(6, 30, largeur, 20);
    cmdAnnuler->setGeometry(12 + largeur, 30, largeur, 20);
    connect(cmdValider, &GxButton::Click, this, [this] {
        IsOK = true;
        Nom = txtNom->text();
        accept();
    });
    connect(cmdAnnuler, &GxButton::Click, this, [this] { reject(); });
    LectureEnOrdre(this);
}

void frmNom::Form_Load() {
    // Any style other than 1 or 2 falls back to theme 0.
    const int theme = ButtonStyle == 1 || ButtonStyle == 2 ? ButtonStyle : 0;
    cmdValider->setButtonTheme(theme);
    cmdAnnuler->setButtonTheme(theme);
    // A MaxLength of 0 or less gives 32767 characters.
    txtNom->setMaxLength(MaxLength > 0 ? MaxLength : 32767);
    txtNom->setText(Nom);
    PlaceDialogue(this); // centred on its owner, whole on the screen
}

void frmNom::showEvent(QShowEvent* event) {
    // Runs before the base class shows the dialog, so the values set since the last show are in
    // place when it appears.
    Form_Load();
    QDialog::showEvent(event);
}

#pragma once
// The small name dialog: one text box, "Valider" and "Annuler".
#include <QDialog>

class GxButton;
class QLineEdit;

class frmNom : public QDialog {
    Q_OBJECT

public:
    explicit frmNom(QWidget* parent = nullptr);

    QString Nom;       // in and out
    int MaxLength = 0; // in: the text box's longest text (0: no limit)
    int ButtonStyle = 0;
    bool IsOK = false; // out: true after "Valider"

    // Fills the box from the properties and centres the dialog on its owner.
    void Form_Load();

    QLineEdit* txtNom = nullptr;
    GxButton* cmdValider = nullptr;
    GxButton* cmdAnnuler = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

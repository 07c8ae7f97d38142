#pragma once
// "Restaurer une sauvegarde": the copies of a database in sauvegardes/, newest
// first, each with its date and row count, to choose the one to put back;
// "Autre fichier…" chooses a file elsewhere.
#include <QDialog>
#include <QStringList>

#include <functional>

class GxButton;
class GxCombo;
class GxFrame;

class frmSauvegardes : public QDialog {
    Q_OBJECT

public:
    frmSauvegardes(const QString& name, const QString& dataFolder, int buttonStyle,
                   QWidget* parent = nullptr);

    // The chosen copy after "Restaurer" or "Autre fichier…"; empty after "Annuler".
    QString Choix;
    // The file chooser of "Autre fichier…" (empty when cancelled); the
    // system's file dialog unless replaced.
    std::function<QString()> ChoixFichier;

    void Restaurer();
    void AutreFichier();

    GxFrame* fraSauvegardes;
    GxCombo* cboSauvegardes; // one entry per copy, in the order of Chemins
    QStringList Chemins;
    GxButton* cmdRestaurer;
    GxButton* cmdAutreFichier;
    GxButton* cmdAnnuler;

protected:
    void showEvent(QShowEvent* event) override;
};

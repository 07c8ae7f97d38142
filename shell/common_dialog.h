#pragma once
// clsCommonDialog: the open and save file dialogs of the main window, on
// QFileDialog. The filter text "label|pattern|label|pattern|" becomes the
// dialog's name filters; FilterIndex counts them from 1 (0 shows the first).
#include "trackfiles/file_dialog.h"

#include <QStringList>

class QWidget;

class clsCommonDialog : public DialogueFichier {
public:
    QWidget* OwnForm = nullptr; // the window the dialog belongs to and is centred on

    bool ShowSave() override;
    bool ShowOpen() override;
    bool ShowDossier() override;

    // The dialog's name filters for a filter text: each label, followed by its
    // pattern in parentheses unless the label already shows it.
    static QStringList FiltresQt(const QString& filter);
    // The extension each of those filters gives a name typed without one
    // ("gpx" for "*.gpx"; empty for "*" or "*.*").
    static QStringList SuffixesQt(const QString& filter);

private:
    bool montrer(bool enregistrer);
};

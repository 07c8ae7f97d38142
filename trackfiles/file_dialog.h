#pragma once
// The open and save file dialogs as the track-file commands use them. The
// program's implementation is clsCommonDialog (shell/common_dialog.h) on
// QFileDialog; tests answer with a scripted dialog.
//
// Filter: pairs of a label and a file pattern, every item followed by "|"
// ("Fichier GPX (*.gpx)|*.gpx|"). FilterIndex: the chosen pair, from 1 (0
// shows the first). Flags: kDemanderEcrasement asks before replacing a file,
// kFichierExistant accepts only an existing file.
#include <QString>

class DialogueFichier {
public:
    static constexpr int kDemanderEcrasement = 2;
    static constexpr int kFichierExistant = 4096;

    virtual ~DialogueFichier() = default;

    QString FileName;
    QString Filter;
    int FilterIndex = 0;
    int Flags = 0;
    QString InitDir;
    QString Titre;

    // True when the user confirmed; only then FileName and FilterIndex change.
    virtual bool ShowSave() = 0;
    virtual bool ShowOpen() = 0;
    // A folder (« Importer un dossier… »): FileName is the folder chosen
    // when the user confirmed; Filter and FilterIndex are not used.
    virtual bool ShowDossier() = 0;
};

#pragma once
// A file dialog that answers from a script and remembers how it was set up.
#include "trackfiles/file_dialog.h"

class DialogueScripte : public DialogueFichier {
public:
    bool confirmer = true; // false: the user cancels
    QString reponse;       // the file the user picks
    int indexReponse = 1;  // the filter the user picks

    int ouvertures = 0;
    bool enregistrement = false;
    QString vuFileName, vuFilter, vuInitDir;
    int vuFilterIndex = -1, vuFlags = -1;

    bool ShowSave() override { return montrer(true); }
    bool ShowOpen() override { return montrer(false); }
    bool ShowDossier() override { return montrer(false); }

private:
    bool montrer(bool save) {
        ++ouvertures;
        enregistrement = save;
        vuFileName = FileName;
        vuFilter = Filter;
        vuInitDir = InitDir;
        vuFilterIndex = FilterIndex;
        vuFlags = Flags;
        if (!confirmer)
            return false;
        FileName = reponse;
        FilterIndex = indexReponse;
        return true;
    }
};

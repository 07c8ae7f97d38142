#include "shell/common_dialog.h"

#include <QFileDialog>

QStringList clsCommonDialog::FiltresQt(const QString& filter) {
    const QStringList items = filter.split(u'|');
    QStringList filtres;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString label = items[i].trimmed();
        QString motif = items[i + 1].trimmed();
        motif.replace(u';', u' ');
        if (label.isEmpty() && motif.isEmpty())
            continue;
        if (motif.isEmpty() || label.contains('(' + motif + ')'))
            filtres.append(label);
        else
            filtres.append(label + " (" + motif + ')');
    }
    return filtres;
}

bool clsCommonDialog::ShowSave() {
    return montrer(true);
}

bool clsCommonDialog::ShowOpen() {
    return montrer(false);
}

bool clsCommonDialog::montrer(bool enregistrer) {
    QFileDialog dialogue(OwnForm, Titre, InitDir);
    dialogue.setAcceptMode(enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogue.setFileMode(!enregistrer && (Flags & kFichierExistant) ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
    if (enregistrer && !(Flags & kDemanderEcrasement))
        dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filtres = FiltresQt(Filter);
    if (!filtres.isEmpty()) {
        dialogue.setNameFilters(filtres);
        dialogue.selectNameFilter(
            filtres[FilterIndex >= 1 && FilterIndex <= filtres.size() ? FilterIndex - 1 : 0]);
    }
    if (!FileName.isEmpty())
        dialogue.selectFile(FileName);
    if (dialogue.exec() != QDialog::Accepted)
        return false;
    const QStringList choisis = dialogue.selectedFiles();
    if (choisis.isEmpty())
        return false;
    FileName = choisis.first();
    FilterIndex = filtres.isEmpty() ? 0 : int(filtres.indexOf(dialogue.selectedNameFilter())) + 1;
    return true;
}

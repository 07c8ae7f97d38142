#include "shell/common_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>

namespace {
// Qt's file list writes sizes and dates with the system's locale, English on
// a system in English; the program's own locale writes them in French.
class ColonnesEnFrancais : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    enum Colonne { kTaille = 1, kDate = 3 }; // those of QFileSystemModel

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* fichiers = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !fichiers || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kTaille && !fichiers->isDir(source))
            return QLocale().formattedDataSize(fichiers->size(source));
        if (index.column() == kDate)
            return QLocale().toString(fichiers->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt sizes the list's columns for its own English texts, so the French
// dates and the header « Dernière modification » would be cut: the date
// column takes their width, and the dialog room for it beside the names.
void elargitDates(QFileDialog& dialogue) {
    auto* vue = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!vue || !vue->model())
        return;
    const int colonne = ColonnesEnFrancais::kDate;
    const QString date =
        QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
    const QString titre = vue->model()->headerData(colonne, Qt::Horizontal).toString();
    QHeaderView* entete = vue->header();
    // Room for the cell's margins, and for the sort arrow in the header.
    const int largeur = std::max(vue->fontMetrics().horizontalAdvance(date) + 16,
                                 entete->fontMetrics().horizontalAdvance(titre) + 32);
    if (entete->sectionSize(colonne) < largeur)
        entete->resizeSection(colonne, largeur);
    dialogue.resize(std::max(dialogue.width(), 760), dialogue.height());
}

struct FiltreQt {
    QString nom;     // "Fichiers GPX (*.gpx)"
    QString suffixe; // "gpx": what a name typed without extension receives
};

// The extension a pattern gives a new file: that of its first "*.ext" item,
// none for "*" or "*.*".
QString suffixeDuMotif(const QString& motif) {
    const QString premier = motif.section(u';', 0, 0).trimmed();
    if (!premier.startsWith(QLatin1String("*.")))
        return {};
    const QString suffixe = premier.mid(2);
    if (suffixe.isEmpty() || suffixe.contains(u'*') || suffixe.contains(u'?'))
        return {};
    return suffixe;
}

QList<FiltreQt> filtres(const QString& filter) {
    const QStringList items = filter.split(u'|');
    QList<FiltreQt> liste;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString label = items[i].trimmed();
        QString motif = items[i + 1].trimmed();
        const QString suffixe = suffixeDuMotif(motif);
        motif.replace(u';', u' ');
        if (label.isEmpty() && motif.isEmpty())
            continue;
        if (motif.isEmpty() || label.contains('(' + motif + ')'))
            liste.append({label, suffixe});
        else
            liste.append({label + " (" + motif + ')', suffixe});
    }
    return liste;
}
} // namespace

QStringList clsCommonDialog::FiltresQt(const QString& filter) {
    QStringList noms;
    for (const FiltreQt& f : filtres(filter))
        noms.append(f.nom);
    return noms;
}

QStringList clsCommonDialog::SuffixesQt(const QString& filter) {
    QStringList suffixes;
    for (const FiltreQt& f : filtres(filter))
        suffixes.append(f.suffixe);
    return suffixes;
}

bool clsCommonDialog::ShowSave() {
    return montrer(true);
}

bool clsCommonDialog::ShowOpen() {
    return montrer(false);
}

bool clsCommonDialog::ShowDossier() {
    QFileDialog dialogue(OwnForm, Titre, InitDir);
    dialogue.setProxyModel(new ColonnesEnFrancais(&dialogue));
    elargitDates(dialogue);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    dialogue.setFileMode(QFileDialog::Directory);
    dialogue.setOption(QFileDialog::ShowDirsOnly);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return false;
    FileName = dialogue.selectedFiles().first();
    return true;
}

bool clsCommonDialog::montrer(bool enregistrer) {
    QFileDialog dialogue(OwnForm, Titre, InitDir);
    dialogue.setProxyModel(new ColonnesEnFrancais(&dialogue));
    elargitDates(dialogue);
    dialogue.setAcceptMode(enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogue.setFileMode(!enregistrer && (Flags & kFichierExistant) ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
    if (enregistrer && !(Flags & kDemanderEcrasement))
        dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filtres = FiltresQt(Filter);
    if (!filtres.isEmpty()) {
        const QStringList suffixes = SuffixesQt(Filter);
        const qsizetype choisi =
            FilterIndex >= 1 && FilterIndex <= filtres.size() ? FilterIndex - 1 : 0;
        dialogue.setNameFilters(filtres);
        dialogue.selectNameFilter(filtres[choisi]);
        // A name typed without extension takes that of the chosen filter, so
        // that "Ouvrir" lists the file with that filter; the dialog adds it
        // before asking whether to replace a file.
        if (enregistrer) {
            dialogue.setDefaultSuffix(suffixes[choisi]);
            QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue,
                             [&dialogue, filtres, suffixes](const QString& filtre) {
                                 const qsizetype i = filtres.indexOf(filtre);
                                 dialogue.setDefaultSuffix(i >= 0 ? suffixes[i] : QString());
                             });
        }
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
    // The same rule where the desktop's own dialog did not apply it.
    if (enregistrer && FilterIndex >= 1 && !QFileInfo(FileName).fileName().contains(u'.')) {
        const QString suffixe = SuffixesQt(Filter).value(FilterIndex - 1);
        if (!suffixe.isEmpty())
            FileName += '.' + suffixe;
    }
    return true;
}

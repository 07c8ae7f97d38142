/*
 * Turns the --filter and --between texts into FiltreDemande entries, checks them against the
 * grid's columns, and then sets them as the grid's conditions. The calls must come in order.
 * PrepareListePrincipale first gives the grid its columns. LireFiltres needs only those columns.
 * AppliqueFiltres loads the grid to learn the values each column offers, then rebuilds its filter;
 * the caller loads the grid again afterwards.
 */
#include "cli/filtres_liste.h"

#include "cli/arguments.h"

#include "common/settings.h"
#include "database/main_list.h"
#include "listing/grid_data.h"
#include "listing/main_list_columns.h"

namespace {
// The stored value a text names: a value of the column's pop-up, as shown
// there or as stored.
bool valeurListee(GrilleDonnees& g, int colonne, const QString& texte, QString& valeur) {
    const clsColumns& c = g.Columns(colonne);
    // The pop-up's values are joined by '|', and empty parts are dropped. The first value that
    // matches, either as stored or as displayed, is the one used.
    const QStringList valeurs =
        g.ChaineFiltre(colonne).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& v : valeurs)
        if (v == texte || TexteFiltreAffiche(c.Format, v) == texte) {
            valeur = v;
            return true;
        }
    return false;
}

// One argument, "COL=V1|V2|…" with COL a filterable column the grid shows. with COL a filterable
// column the grid shows.
bool LireFiltre(const QString& arg, bool entre, const GrilleDonnees& g, FiltreDemande& f,
                QString& probleme) {
    // The '=' must come after at least one character, so "=x" and a text with no '=' leave col
    // empty and are refused. The column part must also read as exactly one item and have no inner
    // blank.
    const qsizetype egal = arg.indexOf(QLatin1Char('='));
    const std::vector<TriItem> col =
        egal > 0 ? LireRequeteOrder(arg.left(egal)) : std::vector<TriItem>{};
    if (col.size() != 1 || arg.left(egal).trimmed().contains(QLatin1Char(' '))) {
        probleme = QStringLiteral("filtre illisible : ") + arg;
        return false;
    }
    f.colonne = col[0].colonne;
    if (f.colonne >= g.NombreColonne() || !g.Columns(f.colonne).Visible ||
        !g.Columns(f.colonne).Filtered) {
        // The column is reported with its 1-based number, as the user typed it.
        probleme = QStringLiteral("colonne sans filtre : ") + QString::number(f.colonne + 1);
        return false;
    }
    // Empty parts are kept here. "3=" gives one empty value, and a --between "3=A" gives one
    // value, which is then refused.
    f.valeurs = arg.mid(egal + 1).split(QLatin1Char('|'));
    f.entre = entre;
    if (entre && (f.valeurs.size() != 2 || g.Columns(f.colonne).Format == FormatGrille::Texte)) {
        // Within this branch entre is true, so the message depends on the value count first; the
        // text-column message appears only when there are two values.
        probleme = entre && f.valeurs.size() != 2
                       ? QStringLiteral("Il faut choisir 2 valeurs")
                       : QStringLiteral("pas d'intervalle sur une colonne de texte");
        return false;
    }
    return true;
}
} // namespace

bool LireFiltres(const ArgumentsFiltre& args, const GrilleDonnees& g,
                 std::vector<FiltreDemande>& demandes, QString& probleme) {
    // Reading stops at the first bad argument, but the requests read before it stay appended to
    // demandes.
    for (const auto& [texte, entre] : args) {
        FiltreDemande f;
        if (!LireFiltre(texte, entre, g, f, probleme))
            return false;
        demandes.push_back(f);
    }
    return true;
}

bool AppliqueFiltres(GrilleDonnees& g, Database& db, const std::vector<FiltreDemande>& demandes,
                     QString& probleme) {
    // With no filters, the grid is not loaded here at all.
    if (demandes.empty())
        return true;
    // The values each column offers, as the grid's pop-up lists them.
    g.Charge(db);
    for (const FiltreDemande& f : demandes) {
        clsColumns& c = g.Columns(f.colonne);
        ConditionFiltre cond;
        cond.mode = f.entre ? ConditionFiltre::Entre : ConditionFiltre::Liste;
        for (const QString& t : f.valeurs) {
            QString v;
            // A failure here leaves the conditions of the columns already handled in place.
            if (!valeurListee(g, f.colonne, t, v)) {
                probleme = QStringLiteral("valeur absente de la colonne ") +
                           QString::number(f.colonne + 1) + " : " + t;
                return false;
            }
            cond.valeurs << v;
        }
        // A condition replaces the column's earlier one, so with two filters on the same column
        // the later one wins.
        c.Condition = cond;
    }
    // The filter is rebuilt once, after every condition has been set.
    g.ReconstruitFiltre();
    return true;
}

ArgumentsFiltre FiltresDonnes(const ArgumentsCommande& arguments) {
    ArgumentsFiltre filtres;
    for (const auto& [option, valeur] :
         arguments.dansLOrdre({QStringLiteral("--filter"), QStringLiteral("--between")}))
        filtres.append({valeur, option == QLatin1String("--between")});
    return filtres;
}

void PrepareListePrincipale(GrilleDonnees& g, const Reglages& reglages) {
    AjouteColonnesListePrincipale(g, reglages, 0);
    g.setRequete(RequetePrincipale(), RequeteListePrincipale());
}

// strivon-cli list [--db NAME] [--order "N ASC|DESC,…"] [--filter "COL=V1|V2|…"]…
//                  [--between "COL=A|B"]… [--shown]
// prints the main performance list of a database of the data folder (by
// default the one the window opened last), opening it as the program does (a
// legacy .mdb is copied into its .db; a missing database is not created).
//
// One line per performance, in key order: the 19 fields of the main list
// separated by one TAB, NULL as an empty field, numbers as SQLite holds them
// ("12", "12.5", "1523.0"), dates as stored ("YYYY-MM-DD HH:MM:SS"). So that a
// line stays one record, a backslash, TAB, CR or LF inside a text is written
// as \\, \t, \r or \n.
//
// --order sorts as the grid does: items "N ASC" or "N DESC" joined by ",",
// N the 1-based field of a column the main grid shows. --filter keeps the
// rows whose column COL (numbered the same way) holds one of the values,
// --between those lying between two values (not for text columns); values
// are written as the grid's filter pop-up shows them (or as stored). Both
// may be repeated, one condition per column. --shown prints the visible
// columns' texts as the grid shows them (units included, nautical when the
// "UniteNautique" setting is on), TAB-separated, then the totals band's texts.
//
// Exit 0; 1 with the program's message on standard error when the database
// cannot be opened or read; 2 with the usage for a wrong call.
#include "cli/arguments.h"
#include "cli/base_lecture.h"
#include "cli/command.h"
#include "cli/filtres_liste.h"
#include "cli/output.h"
#include "common/data_folder.h"
#include "common/settings.h"
#include "common/settings_store.h"
#include "database/main_list.h"
#include "listing/grid_data.h"
#include "listing/main_list_columns.h"

namespace {
int run(const QStringList& args) {
    ArgumentsCommande a({"--db", "--order", "--filter", "--between"}, {"--shown"});
    if (QString probleme; !a.lire(args, probleme))
        return UsageError(QStringLiteral("list"), probleme);
    const QString order = a.valeur("--order");
    const bool shown = a.present("--shown");
    const ArgumentsFiltre filtres = FiltresDonnes(a);

    StderrMessages messages(false);
    IniSettingsStore store(messages);
    const Reglages reglages = ChargerReglages(store);
    GrilleDonnees g;
    PrepareListePrincipale(g, reglages);

    bool valide = true;
    const std::vector<TriItem> tri = LireRequeteOrder(
        order, [&g](int c) { return c < g.NombreColonne() && g.Columns(c).Visible; }, &valide);
    if (!valide)
        return UsageError(QStringLiteral("list"),
                          QStringLiteral("ordre de tri illisible : ") + order);
    std::vector<FiltreDemande> demandes;
    if (QString probleme; !LireFiltres(filtres, g, demandes, probleme))
        return UsageError(QStringLiteral("list"), probleme);

    const DatabasePtr db =
        OuvreBaseExistante(BaseDemandee(a.valeur("--db"), reglages), DossierDonnees(), messages);
    if (!db)
        return 1;
    try {
        if (QString probleme; !AppliqueFiltres(g, *db, demandes, probleme))
            return UsageError(QStringLiteral("list"), probleme);
        g.setRequeteOrder(EcrireRequeteOrder(tri));
        if (shown) {
            if (tri.empty())
                g.setRequeteOrder(QStringLiteral("1 ASC"));
            g.Charge(*db);
            for (int r = 1; r <= g.NombreLigne(); ++r) {
                QStringList cells;
                for (int c = 0; c < g.NombreColonne(); ++c)
                    if (g.Columns(c).Visible)
                        cells << ChampTabule(TexteAffiche(g.Columns(c).Format, g.Texte(r, c)));
                Out(cells.join(QLatin1Char('\t')));
            }
            QStringList totaux;
            for (int c = 0; c < g.NombreColonne(); ++c)
                if (g.Columns(c).Visible)
                    totaux << g.TexteTotalColonne(c);
            Out(totaux.join(QLatin1Char('\t')));
            return 0;
        }
        QVariantList liaisons;
        QString sql = g.SqlComplet(liaisons);
        if (tri.empty())
            sql += QStringLiteral(" ORDER BY STRIVON.K_PRIMAIRE");
        Recordset rs = db->query(sql, liaisons);
        for (; !rs.eof(); rs.moveNext()) {
            QString line;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                if (i)
                    line += '\t';
                line += ChampTabule(rs.text(i));
            }
            Out(line);
        }
    } catch (const RuntimeError& e) {
        Err(QString::number(e.number) + " (" + e.description + ")");
        return 1;
    }
    return 0;
}
const CommandRegistration
    registration({"list",
                  "list [--db NOM] [--order \"N ASC|DESC,...\"] [--filter \"COL=V1|V2|...\"]... "
                  "[--between \"COL=A|B\"]... [--shown]",
                  run});
} // namespace

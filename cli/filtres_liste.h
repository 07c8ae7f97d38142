#pragma once
// The main list's filters as the commands take them (list, stats):
// --filter "COL=V1|V2|…" keeps the rows whose column COL (the field's 1-based
// place, a filterable column the grid shows) holds one of the values,
// --between "COL=A|B" those between two values (not for a text column). The
// values are written as the grid's filter pop-up shows them, or as stored.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class ArgumentsCommande;
struct Reglages;
class Database;
class GrilleDonnees;

struct FiltreDemande {
    int colonne = 0; // from 0
    QStringList valeurs;
    bool entre = false;
};

// The --filter (false) and --between (true) arguments, in their order.
using ArgumentsFiltre = QList<std::pair<QString, bool>>;

// The main list as the window shows it with these settings: its columns and
// its statement, the tracks left out.
void PrepareListePrincipale(GrilleDonnees& g, const Reglages& reglages);

// The --filter and --between options a command was given, in their order.
ArgumentsFiltre FiltresDonnes(const ArgumentsCommande& arguments);

// Reads those arguments for the grid's columns; false with the problem of the
// first one that cannot be taken.
bool LireFiltres(const ArgumentsFiltre& args, const GrilleDonnees& g,
                 std::vector<FiltreDemande>& demandes, QString& probleme);

// Gives the grid the conditions: it is loaded once to learn the values each
// column offers. False with the problem when a value is not one of them;
// database errors are thrown.
bool AppliqueFiltres(GrilleDonnees& g, Database& db, const std::vector<FiltreDemande>& demandes,
                     QString& probleme);

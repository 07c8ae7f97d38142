/*
 * Converts between the ";"-separated text of database names and a list of names, and checks the
 * user's add and remove requests against that list. Each check that fails shows a warning through
 * Messages and leaves the list untouched. A name that passes every check is added or removed only
 * after the user answers Yes to a question. AjoutBDD and SuppBDD change only the list they are
 * given; turning it back into text is CboToString's job.
 */
#include "database/database_list.h"

#include "common/gx_lib.h"
#include "database/gestion_db.h"

#include <QFileInfo>

namespace {
// Compares ignoring case and returns the first match, so "base" finds "Base"; -1 when no name
// matches.
int indexOf(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

QStringList StringToCbo(const QString& strBDD) {
    // An empty text is read as the single name "Base", never as an empty list.
    const QString text = strBDD.isEmpty() ? QStringLiteral("Base") : strBDD;
    QStringList names;
    const int n = NombreChamps(text);
    for (int i = 1; i <= n; ++i) {
        const QString name = Champ(text, i);
        // Fields that come out empty are dropped rather than listed.
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString CboToString(const QStringList& names) {
    QString text;
    // Every name, the last one included, is followed by ";", so ["Base", "A"] gives "Base;A;". An
    // empty list gives an empty text, which StringToCbo reads back as "Base".
    for (const QString& name : names)
        text += name + ';';
    return text;
}

bool BaseExiste(const QString& folder, const QString& name) {
    return QFileInfo::exists(CheminBase(folder, name)) ||
           QFileInfo::exists(CheminBaseJet(folder, name));
}

bool AjoutBDD(QStringList& names, const QString& name, const QString& folder, Messages& messages) {
    // The count limit is checked before the name itself, so a fifth name is refused even when it
    // is blank.
    if (names.size() >= NombreMaxBases) {
        messages.warning(QStringLiteral("Pas plus de 4 bases de données autorisées"));
        return false;
    }
    if (name.isEmpty()) {
        messages.warning(QStringLiteral("Il faut choisir un nom de base de données"));
        return false;
    }
    // Upper-casing first makes "base" and "BASE" refused as well.
    if (name.toUpper() == QLatin1String("BASE")) {
        messages.warning(QStringLiteral("Nom de base de données interdit"));
        return false;
    }
    if (name.contains(';')) {
        messages.warning(QStringLiteral("Le caractère ; est interdit à la saisie"));
        return false;
    }
    // The name becomes part of a file name in the data folder.
    if (name.contains('/')) {
        messages.warning(QStringLiteral("Le caractère / est interdit à la saisie"));
        return false;
    }
    // Case is ignored here too, so "a" is refused when "A" is listed.
    if (indexOf(names, name) >= 0) {
        messages.warning(QStringLiteral("Cette base est déjà listée"));
        return false;
    }
    const QString question =
        BaseExiste(folder, name)
            ? QStringLiteral("La base de données existe déjà, voulez-vous la lier ?")
            : "Voulez-vous créer la base de données [" + name + "] ?";
    // A No leaves the list unchanged and shows no warning.
    if (!messages.ask(Messages::Icon::Information, question))
        return false;
    names.append(name);
    return true;
}

int SuppBDD(QStringList& names, const QString& name, Messages& messages) {
    if (name.isEmpty()) {
        messages.warning(QStringLiteral("Il faut choisir un nom de base de données"));
        return -1;
    }
    if (name.toUpper() == QLatin1String("BASE")) {
        messages.warning(QStringLiteral("Suppression interdite"));
        return -1;
    }
    const int index = indexOf(names, name);
    if (index < 0) {
        messages.warning(QStringLiteral("La base à supprimer n'existe pas"));
        return -1;
    }
    if (!messages.ask(Messages::Icon::Warning,
                      QStringLiteral("Etes-vous sûr de vouloir supprimer le lien avec cette base "
                                     "de données ?")))
        return -1;
    // The index is the position before removal: removing "a" from [Base, A, B] returns 1 and
    // leaves [Base, B].
    names.removeAt(index);
    return index;
}

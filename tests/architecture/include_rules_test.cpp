// The layers of the code held to the table "Folder | May include" of
// docs/ARCHITECTURE.md: every `#include "<folder>/…"` of the sources names a
// folder that the table allows to the including file's folder, the table
// keeps its floors (no folder reaches back to itself), and each library's
// `strivon_library(… DEPS …)` names the same project folders as its row.
#include "support/qt_print.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Folder -> the folders its files may include (its own is always allowed).
using ReglesInclusion = QMap<QString, QSet<QString>>;

QString lireTexte(const QString& chemin) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(fichier.readAll());
}

// The rows of the first table whose header is "| Folder | May include |":
// the folder in backticks in the first cell, the allowed folders in backticks
// in the second ("—" for none).
ReglesInclusion lireRegles(const QString& page) {
    static const QRegularExpression entete(R"(^\|\s*Folder\s*\|\s*May include\s*\|)");
    static const QRegularExpression nom("`([a-z_]+)`");
    ReglesInclusion regles;
    const QStringList lignes = page.split(QLatin1Char('\n'));
    int i = 0;
    while (i < lignes.size() && !entete.match(lignes[i]).hasMatch())
        ++i;
    for (i += 2; i < lignes.size() && lignes[i].startsWith(QLatin1Char('|')); ++i) {
        const QStringList cellules = lignes[i].split(QLatin1Char('|'));
        if (cellules.size() < 3)
            break;
        const QRegularExpressionMatch dossier = nom.match(cellules[1]);
        if (!dossier.hasMatch())
            break;
        QSet<QString>& permis = regles[dossier.captured(1)];
        for (auto it = nom.globalMatch(cellules[2]); it.hasNext();)
            permis.insert(it.next().captured(1));
    }
    return regles;
}

// The folder an include reaches: the first part of its path from the root;
// a path that only exists under tests/ (the tests' own support and shared
// fixtures) reaches "tests".
QString dossierAtteint(const QDir& racine, const QString& chemin) {
    if (!racine.exists(chemin) && racine.exists(QStringLiteral("tests/") + chemin))
        return QStringLiteral("tests");
    return chemin.section(QLatin1Char('/'), 0, 0);
}

struct Verification {
    int inclusions = 0; // includes of a folder's path that were checked
    QStringList fautes; // one line each: file, line, include, rule
};

// Checks every .h and .cpp of the folders the table names.
Verification verifieInclusions(const QDir& racine, const ReglesInclusion& regles) {
    static const QRegularExpression inclusion(R"re(^\s*#\s*include\s*"([^"]+/[^"]+)")re");
    Verification v;
    for (auto regle = regles.cbegin(); regle != regles.cend(); ++regle) {
        const QString& dossier = regle.key();
        if (!racine.exists(dossier)) {
            v.fautes << dossier +
                            QStringLiteral(": no such folder, yet the table has a row for it");
            continue;
        }
        QDirIterator it(racine.filePath(dossier), {"*.h", "*.cpp"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString chemin = it.next();
            const QStringList lignes = lireTexte(chemin).split(QLatin1Char('\n'));
            for (int n = 0; n < lignes.size(); ++n) {
                const QRegularExpressionMatch m = inclusion.match(lignes[n]);
                if (!m.hasMatch())
                    continue;
                ++v.inclusions;
                const QString atteint = dossierAtteint(racine, m.captured(1));
                if (atteint == dossier || regle.value().contains(atteint))
                    continue;
                v.fautes << QStringLiteral("%1:%2: #include \"%3\": %4 may not include %5")
                                .arg(racine.relativeFilePath(chemin))
                                .arg(n + 1)
                                .arg(m.captured(1), dossier, atteint);
            }
        }
    }
    return v;
}

// A folder that reaches itself through the table, or an empty text.
QString cycleDesRegles(const ReglesInclusion& regles) {
    QMap<QString, int> etat; // 1 on the current path, 2 done
    QString trouve;
    std::function<bool(const QString&, QStringList)> parcourt = [&](const QString& d,
                                                                    QStringList chemin) {
        chemin << d;
        if (etat.value(d) == 1) {
            trouve = chemin.join(QStringLiteral(" -> "));
            return true;
        }
        if (etat.value(d) == 2)
            return false;
        etat[d] = 1;
        for (const QString& suivant : regles.value(d))
            if (suivant != d && parcourt(suivant, chemin))
                return true;
        etat[d] = 2;
        return false;
    };
    for (auto it = regles.cbegin(); it != regles.cend(); ++it)
        if (parcourt(it.key(), {}))
            return trouve;
    return {};
}

// The project folders named in the DEPS of strivon_library() in the folder's
// CMakeLists.txt; no value when the folder does not build its library so.
std::optional<QSet<QString>> dependancesCMake(const QDir& racine, const QString& dossier,
                                              const ReglesInclusion& regles) {
    static const QRegularExpression appel(R"(strivon_library\(\s*\w+([^)]*)\))");
    const QRegularExpressionMatch m =
        appel.match(lireTexte(racine.filePath(dossier + QStringLiteral("/CMakeLists.txt"))));
    if (!m.hasMatch())
        return std::nullopt;
    const QString arguments = m.captured(1).section(QStringLiteral("DEPS"), 1);
    QSet<QString> deps;
    for (const QString& mot : arguments.split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts))
        if (regles.contains(mot))
            deps.insert(mot);
    return deps;
}

QString listeTriee(const QSet<QString>& noms) {
    QStringList liste(noms.cbegin(), noms.cend());
    liste.sort();
    return liste.join(QStringLiteral(", "));
}

const QDir kRacine(QStringLiteral(STRIVON_SOURCE_DIR));

ReglesInclusion reglesDuProjet() {
    return lireRegles(lireTexte(kRacine.filePath(QStringLiteral("docs/ARCHITECTURE.md"))));
}

TEST(Architecture, EveryIncludeOfTheSourcesIsAllowedByTheTable) {
    const ReglesInclusion regles = reglesDuProjet();
    ASSERT_TRUE(regles.contains("common") && regles.contains("shell"))
        << "the table \"Folder | May include\" of docs/ARCHITECTURE.md was not found";
    const Verification v = verifieInclusions(kRacine, regles);
    EXPECT_GT(v.inclusions, 1000) << "the sources were not read";
    EXPECT_TRUE(v.fautes.isEmpty()) << v.fautes.join('\n').toStdString();
}

TEST(Architecture, EveryFolderOfTheBuildWithSourcesHasARow) {
    const ReglesInclusion regles = reglesDuProjet();
    static const QRegularExpression sousDossier(R"(add_subdirectory\((\w+)\))");
    const QString cmake = lireTexte(kRacine.filePath(QStringLiteral("CMakeLists.txt")));
    int dossiers = 0;
    for (auto it = sousDossier.globalMatch(cmake); it.hasNext();) {
        const QString dossier = it.next().captured(1);
        ++dossiers;
        QDirIterator sources(kRacine.filePath(dossier), {"*.h", "*.cpp"}, QDir::Files,
                             QDirIterator::Subdirectories);
        if (sources.hasNext()) {
            EXPECT_TRUE(regles.contains(dossier)) << dossier.toStdString() << " has no row";
        }
    }
    EXPECT_GT(dossiers, 10);
}

TEST(Architecture, TheTableKeepsItsFloors) {
    const ReglesInclusion regles = reglesDuProjet();
    EXPECT_EQ(cycleDesRegles(regles), QString());
    EXPECT_TRUE(regles.value("common").isEmpty());
}

TEST(Architecture, EachLibraryDeclaresTheFoldersOfItsRow) {
    const ReglesInclusion regles = reglesDuProjet();
    int bibliotheques = 0;
    for (auto it = regles.cbegin(); it != regles.cend(); ++it) {
        const std::optional<QSet<QString>> deps = dependancesCMake(kRacine, it.key(), regles);
        if (!deps)
            continue;
        ++bibliotheques;
        EXPECT_EQ(listeTriee(*deps), listeTriee(it.value())) << it.key().toStdString();
    }
    EXPECT_GE(bibliotheques, 8);
}

// The checker itself, on a small tree: it must name the file, the line and
// the include that breaks the table, and nothing else.
void ecrisFichier(const QDir& racine, const QString& chemin, const QString& texte) {
    racine.mkpath(QFileInfo(chemin).path());
    QFile fichier(racine.filePath(chemin));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(texte.toUtf8());
}

TEST(Architecture, TheCheckerNamesTheFileAndTheIncludeThatBreakTheTable) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QDir racine(dossier.path());
    ecrisFichier(racine, "watch/ras.cpp",
                 "#include \"watch/ras.h\"\n"
                 "#include \"common/pause.h\"\n"
                 "// #include \"shell/main_window.h\" in a comment\n"
                 "#  include \"shell/main_window.h\"\n"
                 "#include <shell/ignored.h>\n");
    ecrisFichier(racine, "tests/support/aide.h", "");
    ecrisFichier(racine, "tests/watch/ras_test.cpp",
                 "#include \"support/aide.h\"\n#include \"watch/ras.h\"\n");
    const ReglesInclusion regles = lireRegles(
        "Text.\n\n| Folder | May include |\n|---|---|\n| `common` | — |\n"
        "| `watch` | `common` |\n| `tests` | `common`, `watch` |\n\nAfter.\n| `x` | `y` |\n");
    ASSERT_EQ(regles.keys(), QStringList({"common", "tests", "watch"}));

    const Verification v = verifieInclusions(racine, regles);
    EXPECT_EQ(v.inclusions, 5);
    EXPECT_EQ(v.fautes, QStringList({"common: no such folder, yet the table has a row for it",
                                     "watch/ras.cpp:4: #include \"shell/main_window.h\": watch "
                                     "may not include shell"}));
}

TEST(Architecture, ACycleInTheTableIsFound) {
    ReglesInclusion regles{{"common", {}}, {"watch", {"common", "watch"}}};
    EXPECT_EQ(cycleDesRegles(regles), QString());
    regles["common"].insert("trackfiles");
    regles["trackfiles"].insert("watch");
    EXPECT_EQ(cycleDesRegles(regles), "common -> trackfiles -> watch -> common");
}

} // namespace

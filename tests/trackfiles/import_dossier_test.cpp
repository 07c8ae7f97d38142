// « Importer un dossier… »: the track files of a folder stored in a real
// database file, one transaction per file, one qualification for the batch.
#include "common/date_time.h"
#include "common/messages_recorder.h"
#include "common/progress.h"
#include "common/progress_recorder.h"
#include "database/gestion_db.h"
#include "database/reference_tables.h"
#include "trackfiles/import_dossier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void lotEcrire(const QTemporaryDir& dossier, const QString& nom, const QByteArray& contenu) {
    const QString chemin = dossier.filePath(nom);
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nom.toStdString();
    f.write(contenu);
}

// A GPX of one track per start ("" for a track without a date).
QByteArray lotGpx(std::initializer_list<const char*> debuts) {
    QByteArray texte = "<gpx>";
    int n = 0;
    for (const char* d : debuts) {
        ++n;
        texte += QByteArray("<trk><name>") + d + "</name><trkseg><trkpt lat='45." +
                 QByteArray::number(n) + "' lon='5.5'><ele>210</ele></trkpt></trkseg></trk>";
    }
    return texte + "</gpx>";
}

QByteArray lotFixture(const char* chemin) {
    QFile f(QStringLiteral(STRIVON_TEST_FIXTURES "/trackfiles/") + QLatin1String(chemin));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin;
    return f.readAll();
}

struct ImportDossier : ::testing::Test {
    QTemporaryDir bases;
    QTemporaryDir dossier;
    MessagesRecorder messages;
    NullProgress rien;
    ProgressRecorder progress;
    DatabasePtr db;
    std::vector<Performance> qualifiees; // the outings the qualification was asked with
    QStringList lignes;                  // the files as they were done

    void SetUp() override {
        db = GestionDB(QStringLiteral("Lot"), bases.path(), messages, rien);
        ASSERT_TRUE(db);
    }

    BilanImport importer(bool qualifier = true) {
        ImportDossierEnv env(*db, progress);
        env.maintenant = DateHeure(2026, 1, 1, 0, 0, 0);
        env.qualifier = [&, qualifier](const Performance& p) -> std::optional<Qualification> {
            qualifiees.push_back(p);
            if (!qualifier)
                return std::nullopt;
            Qualification q;
            q.KeySport = CleReference(*db, TableSport, QStringLiteral("Vélo"));
            q.KeyLieu = CleReference(*db, TableLieu, QStringLiteral("Alpes"));
            q.Commentaire = QStringLiteral("lot");
            return q;
        };
        env.fichierFait = [&](const ResultatFichier& r) {
            lignes << r.nom + ' ' + QString::number(r.cles.size()) + ' ' +
                          QString::number(r.presentes) + ' ' + QString::number(r.sansDate) +
                          (r.illisible ? " illisible" : "");
        };
        // The folder as a path relative to the current one, as a command
        // line gives it: the files are still named from the folder.
        return ImporterDossier(QDir::current().relativeFilePath(dossier.path()), env);
    }
    QString valeur(const QString& sql) { return db->scalar(sql).toString(); }
};
} // namespace

TEST_F(ImportDossier, EveryTrackFileOfTheFolderAndItsSubFolders) {
    lotEcrire(dossier, "sous/a.gpx", lotGpx({"2008-05-17:10:20:30", "2008-05-18:09:00:00"}));
    lotEcrire(dossier, "ACTIVITE.FIT", lotFixture("fit/course.fit"));
    lotEcrire(dossier, "c.gpx", lotGpx({""}));
    lotEcrire(dossier, "d.tcx", "<TrainingCenterDatabase><Activities>");
    lotEcrire(dossier, "e.txt", "Liste des courses\n");
    lotEcrire(dossier, "deux.gpx", lotGpx({"2008-05-18:09:00:00"})); // the same as in a.gpx
    lotEcrire(dossier, ".cache/f.gpx", lotGpx({"2009-01-01:00:00:00"}));
    lotEcrire(dossier, "photo.jpg", "\xFF\xD8\xFF");
    EXPECT_EQ(FichiersDeTrace(dossier.path()),
              (QStringList{dossier.filePath("ACTIVITE.FIT"), dossier.filePath("c.gpx"),
                           dossier.filePath("d.tcx"), dossier.filePath("deux.gpx"),
                           dossier.filePath("e.txt"), dossier.filePath("sous/a.gpx")}));

    // One outing already in the base.
    Qualification avant;
    avant.KeySport = CleReference(*db, TableSport, QStringLiteral("Course"));
    avant.KeyLieu = CleReference(*db, TableLieu, QStringLiteral("Parc"));
    Performance ancienne;
    ancienne.DatePerf = DateHeure(2008, 5, 17, 10, 20, 30);
    ASSERT_GT(ImportBDD(*db, ancienne, avant, messages), 0);
    messages.clear();

    const BilanImport bilan = importer();
    EXPECT_EQ(TexteBilanImport(bilan), "2 sorties rangées, 2 déjà présentes, 2 fichiers "
                                       "illisibles : d.tcx, e.txt, 1 sortie sans date : c.gpx");
    EXPECT_FALSE(bilan.arrete);
    // a.gpx comes last: its first outing was in the base, its second was
    // stored from deux.gpx.
    EXPECT_EQ(lignes, (QStringList{"ACTIVITE.FIT 1 0 0", "c.gpx 0 0 1", "d.tcx 0 0 0 illisible",
                                   "deux.gpx 1 0 0", "e.txt 0 0 0 illisible", "sous/a.gpx 0 2 0"}));
    // Asked once, with the first outing to store: the FIT's run.
    ASSERT_EQ(qualifiees.size(), 1u);
    EXPECT_EQ(qualifiees[0].SportAppareil, "running");
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM STRIVON"), "3");
    // The figures are each outing's own: the FIT's heart rates and calories.
    EXPECT_EQ(valeur("SELECT K_FCMOY || ' ' || K_FCMAX || ' ' || K_KCAL || ' ' || K_COMMENT FROM "
                     "STRIVON WHERE K_DATE_PERF = '2024-01-20 10:30:00'"),
              "142 171 234 lot");
    // The wait panel: one step per file, then closed.
    EXPECT_EQ(progress.titles().value(0), "Importation du dossier");
    EXPECT_EQ(progress.max(), 6);
    EXPECT_EQ(progress.infos().value(0), "1/6 : ACTIVITE.FIT");
    EXPECT_EQ(progress.lastInfo(), "6/6 : sous/a.gpx");
    EXPECT_FALSE(progress.open());
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();

    // Again: everything is there.
    lignes.clear();
    EXPECT_EQ(TexteBilanImport(importer()),
              "0 sortie rangée, 4 déjà présentes, 2 fichiers illisibles : d.tcx, e.txt, 1 sortie "
              "sans date : c.gpx");
}

// A file one of whose outings the base refuses keeps none of them; the
// batch goes on with the next file.
TEST_F(ImportDossier, AFileIsStoredWholeOrNotAtAll) {
    lotEcrire(dossier, "a.gpx", lotGpx({"2008-05-17:10:20:30", "2008-05-18:09:00:00"}));
    lotEcrire(dossier, "b.gpx", lotGpx({"2008-05-19:09:00:00"}));
    db->execute(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON STRIVON WHEN "
                               "NEW.K_DATE_PERF = '2008-05-18 09:00:00' BEGIN SELECT "
                               "RAISE(FAIL, 'refusé'); END"));
    const BilanImport bilan = importer();
    EXPECT_EQ(TexteBilanImport(bilan),
              "1 sortie rangée, 0 déjà présente, 1 fichier illisible : a.gpx");
    EXPECT_EQ(valeur("SELECT K_DATE_PERF FROM STRIVON"), "2008-05-19 09:00:00");
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM SPORT"), "1") << "the batch's names stay";
}

// Stop ends the batch after the file it was pressed on; a qualification given
// up ends it before anything is stored.
TEST_F(ImportDossier, StopOrNoQualificationEndsTheBatch) {
    for (const char* nom : {"a.gpx", "b.gpx", "c.gpx"})
        lotEcrire(dossier, nom,
                  lotGpx({nom[0] == 'a'   ? "2008-05-17:10:20:30"
                          : nom[0] == 'b' ? "2008-05-18:10:20:30"
                                          : "2008-05-19:10:20:30"}));
    const BilanImport sansQualification = importer(false);
    EXPECT_TRUE(sansQualification.arrete);
    EXPECT_EQ(sansQualification.rangees, 0);
    EXPECT_TRUE(lignes.isEmpty());
    EXPECT_EQ(valeur("SELECT COUNT(*) FROM STRIVON"), "0");

    // A step for each file and one for each file's reading: the third
    // step is the second file's.
    progress = ProgressRecorder();
    progress.pressStopAtStep(3);
    const BilanImport arrete = importer();
    EXPECT_TRUE(arrete.arrete);
    EXPECT_EQ(TexteBilanImport(arrete), "1 sortie rangée, 0 déjà présente, 0 fichier illisible");
    EXPECT_EQ(lignes, QStringList{"a.gpx 1 0 0"});
    EXPECT_FALSE(progress.open());
}

TEST(TexteBilanImport, SingularPluralAndLongLists) {
    BilanImport b;
    EXPECT_EQ(TexteBilanImport(b), "0 sortie rangée, 0 déjà présente, 0 fichier illisible");
    b.rangees = 212;
    b.presentes = 14;
    b.illisibles = QStringList{"a.gpx", "b.fit"};
    EXPECT_EQ(TexteBilanImport(b),
              "212 sorties rangées, 14 déjà présentes, 2 fichiers illisibles : a.gpx, b.fit");
    b.illisibles.clear();
    for (int i = 1; i <= 23; ++i)
        b.illisibles << QString::number(i) + ".gpx";
    b.sansDate = 2;
    b.fichiersSansDate = QStringList{"x.csv"};
    EXPECT_EQ(TexteBilanImport(b),
              "212 sorties rangées, 14 déjà présentes, 23 fichiers illisibles : 1.gpx, 2.gpx, "
              "3.gpx, 4.gpx, 5.gpx, 6.gpx, 7.gpx, 8.gpx, 9.gpx, 10.gpx, 11.gpx, 12.gpx, 13.gpx, "
              "14.gpx, 15.gpx, 16.gpx, 17.gpx, 18.gpx, 19.gpx, 20.gpx, … (et 3 autres), 2 sorties "
              "sans date : x.csv");
}

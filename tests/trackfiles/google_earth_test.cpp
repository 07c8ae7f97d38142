#include "common/messages_recorder.h"
#include "trackfiles/google_earth.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
Performance unPoint() {
    Performance p;
    p.DatePerf = QDateTime(QDate(2008, 5, 17), QTime(10, 20, 30), Qt::UTC);
    p.tabGPS.setRows(1);
    p.tabGPS.setValue(1, 1, 4512345);
    p.tabGPS.setValue(2, 1, 550000);
    p.tabGPS.setValue(3, 1, 210);
    p.NbPoints = 1;
    return p;
}

// A viewer that copies the file it is given next to itself.
QString ecrireVisionneuse(const QString& dossier) {
    const QString chemin = dossier + "/visionneuse";
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\ncp \"$1\" \"$(dirname \"$0\")/recu.kml\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return chemin;
}

QByteArray attendreFichier(const QString& chemin) {
    QDeadlineTimer limite(20000);
    while (!limite.hasExpired()) {
        QFile f(chemin);
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            const QByteArray contenu = f.readAll();
            if (contenu.endsWith("</kml>\r\n\r\n"))
                return contenu;
        }
        QThread::msleep(20);
    }
    return {};
}
} // namespace

TEST(GoogleEarth, WithoutTrackOnlyTheMessage) {
    MessagesRecorder messages;
    QTemporaryDir dossier;
    RemiseGoogleEarth remise(messages, dossier.path());
    Performance vide;
    EXPECT_FALSE(remise.GoogleEarth(&vide, ecrireVisionneuse(dossier.path())));
    EXPECT_FALSE(remise.GoogleEarth(nullptr, ecrireVisionneuse(dossier.path())));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, "ERR-001.030 Il faut afficher un trajet");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_FALSE(QFile::exists(remise.cheminTemporaire()));
}

TEST(GoogleEarth, TheViewerGetsTheKmlWhichGoesWhenTheProgramEnds) {
    MessagesRecorder messages;
    QTemporaryDir visionneuse;
    QTemporaryDir donnees;
    const Performance perf = unPoint();
    QString temporaire;
    {
        RemiseGoogleEarth remise(messages, donnees.path());
        temporaire = remise.cheminTemporaire();
        EXPECT_EQ(temporaire, donnees.path() + "/temp.kml");
        ASSERT_TRUE(remise.GoogleEarth(&perf, ecrireVisionneuse(visionneuse.path())))
            << messages.texts().toStdString();
        const QByteArray recu = attendreFichier(visionneuse.path() + "/recu.kml");
        EXPECT_TRUE(recu.startsWith("<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n"));
        EXPECT_TRUE(recu.contains("\r\n5.50000,45.12345,210\r\n"));
        EXPECT_TRUE(QFile::exists(temporaire)) << "kept while the viewer may read it";
    }
    EXPECT_FALSE(QFile::exists(temporaire));
    EXPECT_TRUE(messages.empty());
}

TEST(GoogleEarth, CommandLineSettingIsSplitWithoutAShell) {
    MessagesRecorder messages;
    QTemporaryDir dossier;
    RemiseGoogleEarth remise(messages, dossier.path());
    const Performance perf = unPoint();
    const QString script = ecrireVisionneuse(dossier.path());
    // "; rm" would be a second command for a shell; here it is only an argument.
    ASSERT_TRUE(remise.GoogleEarth(&perf, "/bin/sh \"" + script + '"'));
    EXPECT_FALSE(attendreFichier(dossier.path() + "/recu.kml").isEmpty());
    EXPECT_EQ(RemiseGoogleEarth::CommandeVisionneuse("/bin/echo \"a b\"; rm -rf x"),
              (QStringList{"/bin/echo", "a b;", "rm", "-rf", "x"}));
    // The bare path of an executable is taken whole, blanks and all.
    ASSERT_TRUE(QDir(dossier.path()).mkdir("mes outils"));
    const QString avecBlanc = ecrireVisionneuse(dossier.path() + "/mes outils");
    EXPECT_EQ(RemiseGoogleEarth::CommandeVisionneuse(avecBlanc), QStringList{avecBlanc});
}

TEST(GoogleEarth, NothingToStartIsReported) {
    MessagesRecorder messages;
    QTemporaryDir dossier;
    RemiseGoogleEarth remise(messages, dossier.path());
    const Performance perf = unPoint();
    EXPECT_FALSE(remise.GoogleEarth(&perf, "/nulle/part/visionneuse"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "ERR-001.031 53 (Fichier introuvable : /nulle/part/visionneuse) dans la fonction "
              "GoogleEarth de la Feuille frmMain (ligne 30)");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
}

TEST(GoogleEarth, DefaultViewerIsGoogleEarthWhenInstalledElseXdgOpen) {
    QTemporaryDir bin;
    const QByteArray pathAvant = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    EXPECT_EQ(RemiseGoogleEarth::CommandeVisionneuse(""), QStringList{"xdg-open"});
    QFile ge(bin.path() + "/google-earth-pro");
    ge.open(QIODevice::WriteOnly);
    ge.write("#!/bin/sh\n");
    ge.close();
    ge.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(RemiseGoogleEarth::CommandeVisionneuse("  "), QStringList{ge.fileName()});
    qputenv("PATH", pathAvant);
}

/*
 * Tests the hand-off of a performance's track to a KML viewer: RemiseGoogleEarth writes temp.kml
 * in the data folder it is given, then starts a viewer command, a google-earth-pro found on PATH,
 * or a desktop opener. The helpers build a one-point performance, a script viewer that copies the
 * file it receives, and a wait that polls for that copy. The tests cover several cases: the
 * warning when there is no track, keeping the file until the object is destroyed, splitting the
 * command setting without a shell, the error messages when nothing can start, and the default
 * viewer.
 */
#include "common/messages_recorder.h"
#include "trackfiles/google_earth.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// One fix with coordinates scaled by 100000. Row 1 (4512345) is the latitude and row 2 (550000) is
// the longitude, so the KML line reads 5.50000,45.12345,210, longitude first.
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
    // The script copies its first argument to recu.kml beside itself, which shows that the viewer
    // was given the KML.
    f.write("#!/bin/sh\ncp \"$1\" \"$(dirname \"$0\")/recu.kml\"\n");
    f.close();
    // The owner's execute bit lets the path be started directly as a program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return chemin;
}

// The viewer runs on its own, so this polls every 20 ms for up to 20 s. It returns an empty array
// if the file never appears complete.
QByteArray attendreFichier(const QString& chemin) {
    QDeadlineTimer limite(20000);
    while (!limite.hasExpired()) {
        QFile f(chemin);
        if (f.exists() && f.open(QIODevice::ReadOnly)) {
            const QByteArray contenu = f.readAll();
            // A read can catch cp partway, so only content ending with the closing tag and its two
            // CRLF is taken as whole.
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
    // A performance with no points and a null pointer are both refused, each with the same
    // warning.
    EXPECT_FALSE(remise.GoogleEarth(nullptr, ecrireVisionneuse(dossier.path())));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, "ERR-001.030 Il faut afficher un trajet");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    // Nothing is written when there is no track.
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
        // The viewer may still be reading, so the file must outlive the call itself.
        EXPECT_TRUE(QFile::exists(temporaire)) << "kept while the viewer may read it";
    }
    // Leaving the block destroyed remise, and with it temp.kml.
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
    // The quotes keep "a b" as one argument. The ';' stays glued to it and is never taken as a
    // command separator.
    EXPECT_EQ(RemiseGoogleEarth::CommandeVisionneuse("/bin/echo \"a b\"; rm -rf x"),
              (QStringList{"/bin/echo", "a b;", "rm", "-rf", "x"}));
    // The bare path of an executable is taken whole, blanks and all.
    ASSERT_TRUE(QDir(dossier.path()).mkdir("mes outils"));
    const QString avecBlanc = ecrireVisionneuse(dossier.path() + "/mes outils");
    // An existing file path is not split at its blank.
    EXPECT_EQ(RemiseGoogleEarth::CommandeVisionneuse(avecBlanc), QStringList{avecBlanc});
}

TEST(GoogleEarth, NothingToStartIsReported) {
    MessagesRecorder messages;
    QTemporaryDir dossier;
    RemiseGoogleEarth remise(messages, dossier.path());
    const Performance perf = unPoint();
    // A missing program gives a Critical message with number 53, and false.
    EXPECT_FALSE(remise.GoogleEarth(&perf, "/nulle/part/visionneuse"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              "ERR-001.031 53 (Fichier introuvable : /nulle/part/visionneuse) dans la fonction "
              "GoogleEarth de la Feuille frmMain (ligne 30)");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
}

TEST(GoogleEarth, DefaultViewerIsGoogleEarthWhenInstalledElseTheDesktopsWay) {
    QTemporaryDir bin;
    const QByteArray pathAvant = qgetenv("PATH");
    // PATH now holds only an empty folder, so no viewer is found and the empty setting yields no
    // command.
    qputenv("PATH", bin.path().toLocal8Bit());
    EXPECT_EQ(RemiseGoogleEarth::CommandeVisionneuse(""), QStringList{});
    QFile ge(bin.path() + "/google-earth-pro");
    ge.open(QIODevice::WriteOnly);
    ge.write("#!/bin/sh\n");
    ge.close();
    ge.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    // A setting of only blanks counts as empty. google-earth-pro is then found on PATH and
    // returned as a full path.
    EXPECT_EQ(RemiseGoogleEarth::CommandeVisionneuse("  "), QStringList{ge.fileName()});
    qputenv("PATH", pathAvant);
}

// Without a viewer command, temp.kml goes to the desktop's default program;
// when nothing can open it (no opener, or the opener fails) the message says
// what to install, in the hand-off's own message.
TEST(GoogleEarth, WithoutCommandTheDesktopOpensTheFileOrTheUserIsToldWhatToInstall) {
    QTemporaryDir bin;
    const QByteArray pathAvant = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit()); // no google-earth-pro, no xdg-open
    const Performance perf = unPoint();
    const QString attendu =
        "ERR-001.031 53 (Aucun programme ne sait ouvrir les fichiers KML : installez une "
        "visionneuse KML, comme Google Earth Pro ou Marble, et le paquet xdg-utils) dans la "
        "fonction GoogleEarth de la Feuille frmMain (ligne 30)";

    QList<QUrl> ouvertes;
    bool ouvre = true;
    // This stands in for the desktop opener: it records each URL and answers with ouvre.
    const auto bureau = [&](const QUrl& url) {
        ouvertes.append(url);
        return ouvre;
    };
    MessagesRecorder messages;
    QTemporaryDir dossier;
    RemiseGoogleEarth remise(messages, dossier.path(), bureau);
    EXPECT_TRUE(remise.GoogleEarth(&perf, ""));
    EXPECT_TRUE(messages.empty()) << messages.texts().toStdString();
    ASSERT_EQ(ouvertes, QList<QUrl>{QUrl::fromLocalFile(dossier.path() + "/temp.kml")});
    QFile kml(dossier.path() + "/temp.kml");
    ASSERT_TRUE(kml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kml.readAll().contains("\r\n5.50000,45.12345,210\r\n"));

    // An opener that fails gives the same message as having no opener.
    ouvre = false;
    EXPECT_FALSE(remise.GoogleEarth(&perf, ""));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, attendu);
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);

    // Without an injected opener, and with no xdg-open on PATH, nothing can open the file.
    RemiseGoogleEarth sansBureau(messages, dossier.path());
    EXPECT_FALSE(sansBureau.GoogleEarth(&perf, ""));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, attendu);
    qputenv("PATH", pathAvant);
}

#pragma once
// A real performance database in a temporary folder, filled by hand.
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "database/gestion_db.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class BaseTemporaire {
public:
    BaseTemporaire() {
        db = GestionDB(QStringLiteral("Base"), m_dir.path(), messages, progress);
        EXPECT_TRUE(db) << messages.texts().toStdString();
    }
    void sql(const char* text) { db->execute(QString::fromUtf8(text)); }
    // Sports 1 Vélo, 2 Course; places 1 Lyon, 2 paris, 3 L'Isle; type 1 Sortie (red).
    void references() {
        sql("INSERT INTO SPORT VALUES(1,'Vélo'),(2,'Course')");
        sql("INSERT INTO LIEU VALUES(1,'Lyon'),(2,'paris'),(3,'L''Isle')");
        sql("INSERT INTO SOUS_LIEU VALUES(1,1,'Parc')");
        sql("INSERT INTO TYPE VALUES(1,'Sortie',255)");
    }
    // One performance: key, sport, place, date, tenths, metres, average km/h,
    // maximum in hundredths, heart rate.
    void perf(int key, int sport, int lieu, const char* date, int temps, int distance,
              double vitmoy, int vitmax, int fcmoy) {
        db->execute(QStringLiteral("INSERT INTO STRIVON (K_PRIMAIRE,K_KEY_SPORT,K_KEY_LIEU,"
                                   "K_KEY_SOUSLIEU,K_TEMPS,K_DISTANCE,K_VITMOY,K_VITMAX,"
                                   "K_DATE_PERF,K_GPS,K_KEY_TYPE,K_WAYPOINT,K_FCMOY) "
                                   "VALUES(?,?,?,1,?,?,?,?,?,?,1,'',?)"),
                    {key, sport, lieu, temps, distance, vitmoy, vitmax, QString::fromUtf8(date),
                     QString::number(key) + ",2,3;", fcmoy ? QVariant(fcmoy) : QVariant()});
    }
    // The references and three performances: two rides (Lyon, paris) in May
    // 2012, one run at L'Isle in 2011 without heart rate nor average speed.
    void troisPerformances() {
        references();
        perf(1, 1, 1, "2012-05-07 08:03:09", 36000, 10000, 10.5, 1500, 141);
        perf(2, 1, 2, "2012-05-08 09:00:00", 72000, 20000, 20.25, 2000, 144);
        perf(3, 2, 3, "2011-01-01 10:00:00", 12345, 5000, 0, 900, 0);
    }
    QString dossier() const { return m_dir.path(); }

    QTemporaryDir m_dir;
    MessagesRecorder messages;
    ProgressRecorder progress;
    DatabasePtr db;
};

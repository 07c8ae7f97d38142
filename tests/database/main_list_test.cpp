// The main list statement on SQLite: its 19 fields and which rows it lists;
// the list's own form of it, read from the list's index alone.
#include "database_test_support.h"

#include "database/main_list.h"

namespace {
class MainListTest : public DatabaseTest {
protected:
    void SetUp() override {
        db = openBase();
        for (const char* sql : {
                 "INSERT INTO SPORT VALUES(1, 'Vélo')",
                 "INSERT INTO LIEU VALUES(1, 'Lyon')",
                 "INSERT INTO SOUS_LIEU VALUES(1, 1, 'Tête d''Or')",
                 "INSERT INTO TYPE VALUES(1, 'Sortie', 255)",
                 // Complete, then without sub-place and type, then with a
                 // missing sport, then with a missing place.
                 "INSERT INTO STRIVON VALUES(1,1,1,1,11856,10000,30.36,2100,'c','2012-05-07 "
                 "08:03:09',NULL,'1,2,3;',1,'1,2,0,,1;',80,95,140,170,200)",
                 "INSERT INTO STRIVON VALUES(2,1,1,0,600,150,0.9,0,NULL,'2010-01-02 "
                 "03:04:05',NULL,'',NULL,NULL,NULL,NULL,NULL,NULL,NULL)",
                 "INSERT INTO STRIVON VALUES(3,9,1,1,1,1,1,1,'','2010-01-01 00:00:00',NULL,'',1,"
                 "NULL,NULL,NULL,NULL,NULL,NULL)",
                 "INSERT INTO STRIVON VALUES(4,1,9,1,1,1,1,1,'','2010-01-01 00:00:00',NULL,'',1,"
                 "NULL,NULL,NULL,NULL,NULL,NULL)",
             })
            db->execute(QString::fromUtf8(sql));
    }
    DatabasePtr db;
};

TEST_F(MainListTest, ListsPerformancesWithSportAndPlaceInFieldOrder) {
    Recordset rs = db->query(RequetePrincipale());
    ASSERT_EQ(rs.fieldCount(), NombreChampsListe);
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    EXPECT_EQ(names, (QStringList{"K_PRIMAIRE", "P_SPORT", "L_LIEU", "S_LIEU", "T_TYPE",
                                  "T_COULEUR", "K_DATE_PERF", "K_TEMPS", "K_DISTANCE", "K_VITMOY",
                                  "K_VITMAX", "K_COMMENT", "K_GPS", "K_WAYPOINT", "K_CADMOY",
                                  "K_CADMAX", "K_FCMOY", "K_FCMAX", "K_KCAL"}));
    rs.close();
    EXPECT_EQ(rowsOf(*db, RequetePrincipale() + " ORDER BY STRIVON.K_PRIMAIRE"),
              (QList<QStringList>{{"1", "Vélo", "Lyon", "Tête d'Or", "Sortie", "255",
                                   "2012-05-07 08:03:09", "11856", "10000", "30.36", "2100.0", "c",
                                   "1,2,3;", "1,2,0,,1;", "80", "95", "140", "170", "200"},
                                  {"2", "Vélo", "Lyon", "<NULL>", "<NULL>", "<NULL>",
                                   "2010-01-02 03:04:05", "600", "150", "0.9", "0.0", "<NULL>", "",
                                   "<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "<NULL>"}}));
}

TEST_F(MainListTest, TheListAppendsItsOwnFilterAndSort) {
    QStringList keys;
    for (const QStringList& row :
         rowsOf(*db, RequetePrincipale() + " WHERE STRIVON.K_TEMPS < ? ORDER BY 7 ASC",
                {qint64(20000)}))
        keys << row[0];
    EXPECT_EQ(keys, (QStringList{"2", "1"}));
}
// The list's statement gives the same rows without the track and waypoint
// texts, in key order without a sort, and reads no record: every field it
// needs is in the list's index (a field added to the list but not to the
// index would bring back the reading of every track).
TEST_F(MainListTest, TheListsFormReadsTheIndexAloneAndLeavesTheTextsOut) {
    QList<QStringList> attendu = rowsOf(*db, RequetePrincipale() + " ORDER BY STRIVON.K_PRIMAIRE");
    for (QStringList& ligne : attendu)
        ligne[12] = ligne[13] = "<NULL>";
    EXPECT_EQ(rowsOf(*db, RequeteListePrincipale()), attendu);

    QStringList plan;
    for (const QStringList& etape : rowsOf(*db, "EXPLAIN QUERY PLAN " + RequeteListePrincipale()))
        plan << etape.last();
    EXPECT_TRUE(plan.contains("SCAN STRIVON USING COVERING INDEX STRIVON_LISTE")) << plan.join('\n').toStdString();
}
} // namespace

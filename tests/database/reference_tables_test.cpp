// The statements of the lists' in-place editing, on a real file.
#include "database_test_support.h"

#include "database/reference_tables.h"

namespace {
// Each test gets a freshly opened base.
class ReferenceTest : public DatabaseTest {
protected:
    void SetUp() override { db = openBase(); }
    DatabasePtr db;
};

// The matching ignores case, including accented capitals such as "VÉLO" for "Vélo". It does not
// ignore accents ("velo" is not found), and it looks in the given table only.
TEST_F(ReferenceTest, DuplicatesAreFoundIgnoringCaseAndAccentsCase) {
    AjouteReference(*db, TableSport, "Vélo");
    EXPECT_TRUE(ReferenceExiste(*db, TableSport, "vélo"));
    EXPECT_TRUE(ReferenceExiste(*db, TableSport, "VÉLO"));
    EXPECT_FALSE(ReferenceExiste(*db, TableSport, "velo"));
    EXPECT_FALSE(ReferenceExiste(*db, TableLieu, "Vélo"));
}

// Each name is stored as a value and read back unchanged by its returned key.
TEST_F(ReferenceTest, NamesWithQuotesAreStoredAndFoundAgain) {
    const QString nul = QString("a") + QChar(0) + QString("b");
    for (const QString& name : {QString("L'Isle"), QString("a' OR '1'='1"), QString("%"),
                                QString("x'); DROP TABLE LIEU;--"), nul, QString(10000, u'ô')}) {
        const int64_t key = AjouteReference(*db, TableLieu, name);
        EXPECT_TRUE(ReferenceExiste(*db, TableLieu, name));
        EXPECT_EQ(db->scalar("SELECT L_LIEU FROM LIEU WHERE L_PRIMAIRE = ?", {qint64(key)}),
                  QVariant(name));
    }
    // Neither "%" nor the quote text acts as a pattern or as SQL: "Lyon" is not found, and exactly
    // six rows exist.
    EXPECT_FALSE(ReferenceExiste(*db, TableLieu, "Lyon"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM LIEU").toInt(), 6);
}

// A sub-place name is unique per place. "Centre" under Lyon does not exist under Annecy until it
// is added there as its own row.
TEST_F(ReferenceTest, SubPlacesAreDistinctPerPlace) {
    const int64_t lyon = AjouteReference(*db, TableLieu, "Lyon");
    const int64_t annecy = AjouteReference(*db, TableLieu, "Annecy");
    const int64_t centre = AjouteReference(*db, TableSousLieu, "Centre", lyon);
    EXPECT_TRUE(ReferenceExiste(*db, TableSousLieu, "centre", lyon));
    EXPECT_FALSE(ReferenceExiste(*db, TableSousLieu, "Centre", annecy));
    AjouteReference(*db, TableSousLieu, "Centre", annecy);
    // The SOUS_LIEU columns are the key, the place key and the name. The first two places in the
    // fresh base got keys 1 and 2.
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM SOUS_LIEU ORDER BY S_PRIMAIRE"),
              (QList<QStringList>{{QString::number(centre), "1", "Centre"}, {"2", "2", "Centre"}}));
    // No selected place: no link value, an error for the editing routine.
    EXPECT_THROW(AjouteReference(*db, TableSousLieu, "Port"), RuntimeError);
    EXPECT_THROW(ReferenceExiste(*db, TableSousLieu, "Port"), RuntimeError);
}

// CleReference returns the key of a name that matches ignoring case, or adds the name and returns
// the new key. Only two SPORT rows result.
TEST_F(ReferenceTest, KeyOfANameIsFoundOrCreated) {
    const int64_t velo = AjouteReference(*db, TableSport, "Vélo");
    EXPECT_EQ(CleReference(*db, TableSport, "VÉLO"), velo);
    const int64_t course = CleReference(*db, TableSport, "Course");
    EXPECT_NE(course, velo);
    EXPECT_EQ(CleReference(*db, TableSport, "course"), course);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SPORT").toInt(), 2);
    const int64_t lyon = CleReference(*db, TableLieu, "Lyon");
    const int64_t centre = CleReference(*db, TableSousLieu, "Centre", lyon);
    EXPECT_EQ(CleReference(*db, TableSousLieu, "centre", lyon), centre);
    EXPECT_NE(CleReference(*db, TableSousLieu, "Centre", CleReference(*db, TableLieu, "Annecy")),
              centre);
}

// Renaming and deleting go by key. MajCouleurType fills T_COULEUR, and the row that was not
// coloured keeps NULL.
TEST_F(ReferenceTest, RenameAndDeleteByKey) {
    const int64_t a = AjouteReference(*db, TableType, "Sortie");
    const int64_t b = AjouteReference(*db, TableType, "Course");
    RenommeReference(*db, TableType, a, "Entraînement");
    MajCouleurType(*db, b, 16760576);
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM TYPE ORDER BY T_PRIMAIRE"),
              (QList<QStringList>{{"1", "Entraînement", "<NULL>"}, {"2", "Course", "16760576"}}));
    SupprimeReference(*db, TableType, a);
    EXPECT_EQ(rowsOf(*db, "SELECT T_TYPE FROM TYPE"), (QList<QStringList>{{"Course"}}));
}

// ReferenceUtilisee looks for the key in the STRIVON column matching the table. Keys 5, 6 and 7
// count as used even though no such LIEU, SOUS_LIEU or TYPE rows exist.
TEST_F(ReferenceTest, ARecordUsedByAPerformanceIsReported) {
    const int64_t used = AjouteReference(*db, TableSport, "Vélo");
    const int64_t unused = AjouteReference(*db, TableSport, "Ski");
    db->execute("INSERT INTO STRIVON(K_KEY_SPORT, K_KEY_LIEU, K_KEY_SOUSLIEU, K_KEY_TYPE) "
                "VALUES(?, 5, 6, 7)",
                {qint64(used)});
    EXPECT_TRUE(ReferenceUtilisee(*db, TableSport, used));
    EXPECT_FALSE(ReferenceUtilisee(*db, TableSport, unused));
    EXPECT_TRUE(ReferenceUtilisee(*db, TableLieu, 5));
    EXPECT_TRUE(ReferenceUtilisee(*db, TableSousLieu, 6));
    EXPECT_TRUE(ReferenceUtilisee(*db, TableType, 7));
    // For the performance table itself, nothing counts as used, and SupprimeReference deletes the
    // STRIVON row by its key.
    EXPECT_FALSE(ReferenceUtilisee(*db, TablePerformances, 1));
    SupprimeReference(*db, TablePerformances, 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM STRIVON").toInt(), 0);
}

// RequeteListeReference returns SQL text, and the sub-place query keeps only the sub-places of the
// given place.
TEST_F(ReferenceTest, TheListsLoadKeyAndNameAndThePlacesOwnSubPlacesOnly) {
    EXPECT_EQ(RequeteListeReference(TableSport), "SELECT P_PRIMAIRE, P_SPORT FROM SPORT");
    EXPECT_EQ(RequeteListeReference(TableLieu), "SELECT L_PRIMAIRE, L_LIEU FROM LIEU");
    EXPECT_EQ(RequeteListeReference(TableType), "SELECT T_PRIMAIRE, T_TYPE, T_COULEUR FROM TYPE");
    const int64_t lyon = AjouteReference(*db, TableLieu, "Lyon");
    const int64_t annecy = AjouteReference(*db, TableLieu, "Annecy");
    AjouteReference(*db, TableSousLieu, "Centre", lyon);
    AjouteReference(*db, TableSousLieu, "Lac", annecy);
    const QList<QStringList> lyonnais = rowsOf(*db, RequeteListeReference(TableSousLieu, lyon));
    ASSERT_EQ(lyonnais.size(), 1);
    EXPECT_EQ(lyonnais.first().value(1), "Centre");
    // Sub-places belong to a place: without one there is no list to load.
    EXPECT_THROW(RequeteListeReference(TableSousLieu), RuntimeError);
    EXPECT_THROW(RequeteListeReference(TablePerformances), RuntimeError);
}

// Table names are matched exactly and case-sensitively; any other text, SQL included, gives
// nullptr.
TEST(ReferenceTables, OnlyTheProgramsTablesAreKnownByName) {
    EXPECT_EQ(TableReferenceNommee("SPORT"), &TableSport);
    EXPECT_EQ(TableReferenceNommee("SOUS_LIEU"), &TableSousLieu);
    EXPECT_EQ(TableReferenceNommee("STRIVON"), &TablePerformances);
    EXPECT_EQ(TableReferenceNommee("sport"), nullptr);
    EXPECT_EQ(TableReferenceNommee("VERSION"), nullptr);
    EXPECT_EQ(TableReferenceNommee("SPORT; DROP TABLE STRIVON"), nullptr);
}

// Only a whole number is accepted as a key; empty, blank or other text throws RuntimeError number
// 13.
TEST(ReferenceTables, KeysOfListCellsMustBeWholeNumbers) {
    EXPECT_EQ(CleEnregistrement("70000"), 70000);
    for (const char* cell : {"", " ", "1 OR 1=1", "abc"}) {
        try {
            CleEnregistrement(QString::fromUtf8(cell));
            ADD_FAILURE() << cell;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, 13);
        }
    }
}
} // namespace

// The five waypoint edits of a stored performance, on a real file.
#include "database_test_support.h"

#include "database/waypoint_edits.h"

namespace {
// Row 1 holds two elements, the second named "Pont". Row 2 holds NULL, to show that an edit of an
// empty performance starts from nothing.
class WaypointEditsTest : public DatabaseTest {
protected:
    void SetUp() override {
        db = openBase();
        db->execute("INSERT INTO STRIVON(K_PRIMAIRE, K_WAYPOINT) VALUES(1, ?)",
                    {"4579108,-341880,12,,1;4579200,-341800,0,,2,Pont;"});
        db->execute("INSERT INTO STRIVON(K_PRIMAIRE, K_WAYPOINT) VALUES(2, NULL)");
    }
    // The text stored in K_WAYPOINT for that key. A NULL column comes back as "<NULL>", which the
    // removal checks rely on.
    QString stored(int64_t key) {
        const QStringList row =
            rowOf(*db, "SELECT K_WAYPOINT FROM STRIVON WHERE K_PRIMAIRE = ?", {qint64(key)});
        return row.value(0);
    }
    // Every waypoint built here has number "007" and value "5". The longitude goes third and the
    // latitude fourth, as in the texts' tests.
    static LigneWayPoint wp(const QString& lat, const QString& lon) {
        return {"007", QString(), lon, lat, "5"};
    }
    DatabasePtr db;
};

// Appending to row 1 adds the element at the end. Coordinates already present are refused with a
// warning. On the NULL row 2 the stored text becomes just the new element.
TEST_F(WaypointEditsTest, AppendOneRefusesTheSameCoordinates) {
    EXPECT_TRUE(EnregistrerWP(*db, 1, wp("4579108", "-341881"), messages));
    EXPECT_EQ(stored(1), "4579108,-341880,12,,1;4579200,-341800,0,,2,Pont;4579108,-341881,5,,007;");
    EXPECT_FALSE(EnregistrerWP(*db, 1, wp("4579200", "-341800"), messages));
    EXPECT_EQ(shown(), "Ce WayPoint existe déjà dans la performance sélectionnée");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_TRUE(EnregistrerWP(*db, 2, wp("1", "2"), messages));
    EXPECT_EQ(stored(2), "1,2,5,,007;");
}

// Key 0 means no performance is selected. The watch table has one row, so only the zero key can
// cause EnregistrerWayPoints to refuse here. Each edit must return false with the same message.
TEST_F(WaypointEditsTest, NoSelectedPerformanceIsRefusedByEveryEdit) {
    WaypointTable watch(5);
    watch.addRow();
    const std::vector<std::function<bool()>> edits{
        [&] { return EnregistrerWP(*db, 0, wp("1", "2"), messages); },
        [&] { return EnregistrerWayPoints(*db, 0, watch, messages); },
        [&] { return SupprimerWP(*db, 0, wp("1", "2"), messages); },
        [&] { return RenommerWP(*db, 0, wp("1", "2"), "X", messages); },
        [&] { return SupprimerWayPoints(*db, 0, messages); },
    };
    for (const auto& edit : edits) {
        messages.clear();
        EXPECT_FALSE(edit());
        EXPECT_EQ(shown(), "Il faut choisir une performance");
    }
}

// An empty watch table gives a critical error and leaves row 1 as it was. With two rows, the whole
// text is replaced in the Montre form, with 255 in the third field, column 4 empty and a trailing
// comma on each element.
TEST_F(WaypointEditsTest, ReplaceByTheWatchWaypointsNeedsATransfer) {
    WaypointTable watch(5);
    EXPECT_FALSE(EnregistrerWayPoints(*db, 1, watch, messages));
    EXPECT_EQ(shown(), "ERR-001.127 9 (L'indice n'appartient pas à la sélection) dans la fonction "
                       "mnuEnregWP_Click de la Feuille frmMain (ligne 30)");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    EXPECT_EQ(stored(1), "4579108,-341880,12,,1;4579200,-341800,0,,2,Pont;");

    for (int i = 1; i <= 2; ++i) {
        watch.addRow();
        watch.setValue(1, i, 100 * i);
        watch.setValue(2, i, -i);
        watch.setValue(3, i, 255);
        watch.setValue(5, i, i);
    }
    EXPECT_TRUE(EnregistrerWayPoints(*db, 1, watch, messages));
    EXPECT_EQ(stored(1), "100,-1,255,,1,;200,-2,255,,2,;");
}

// A queued "no" cancels the removal and keeps the text. The calls that follow go through, and once
// no element remains the column holds NULL rather than an empty text.
TEST_F(WaypointEditsTest, RemoveOneAsksThenStoresNullWhenNoneRemain) {
    messages.answerNext(false);
    EXPECT_FALSE(SupprimerWP(*db, 1, wp("4579108", "-341880"), messages));
    EXPECT_EQ(messages.last().text,
              "Êtes-vous sûr de vouloir supprimer ce WayPoints de cette performance ?");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_EQ(stored(1), "4579108,-341880,12,,1;4579200,-341800,0,,2,Pont;");

    EXPECT_TRUE(SupprimerWP(*db, 1, wp("4579108", "-341880"), messages));
    EXPECT_EQ(stored(1), "4579200,-341800,0,,2,Pont;");
    EXPECT_TRUE(SupprimerWP(*db, 1, wp("4579200", "-341800"), messages));
    EXPECT_EQ(stored(1), "<NULL>");
}

// Renaming gives the matching element a sixth field. "L'Alpe" is refused without writing anything.
// An empty name leaves ",;" at the end of the element.
TEST_F(WaypointEditsTest, RenameRefusesNamesThatBreakTheText) {
    EXPECT_TRUE(RenommerWP(*db, 1, wp("4579200", "-341800"), "Col", messages));
    EXPECT_EQ(stored(1), "4579108,-341880,12,,1;4579200,-341800,0,,2,Col;");
    EXPECT_FALSE(RenommerWP(*db, 1, wp("4579108", "-341880"), "L'Alpe", messages));
    EXPECT_EQ(stored(1), "4579108,-341880,12,,1;4579200,-341800,0,,2,Col;");
    EXPECT_TRUE(RenommerWP(*db, 1, wp("4579200", "-341800"), "", messages));
    EXPECT_EQ(stored(1), "4579108,-341880,12,,1;4579200,-341800,0,,2,;");
}

TEST_F(WaypointEditsTest, RemoveAllStoresNullAfterConfirmation) {
    messages.answerNext(false);
    EXPECT_FALSE(SupprimerWayPoints(*db, 1, messages));
    EXPECT_EQ(messages.last().text,
              "Êtes-vous sûr de vouloir supprimer tous les WayPoints de cette performance ?");
    EXPECT_NE(stored(1), "<NULL>");
    // What runs between the answer and the change (the base's copy): it
    // runs only after a yes, and when it fails nothing is changed.
    int avant = 0;
    // The comma expression counts the call, then returns false to make the step fail.
    EXPECT_FALSE(SupprimerWayPoints(*db, 1, messages, [&] { return ++avant, false; }));
    EXPECT_EQ(avant, 1);
    EXPECT_NE(stored(1), "<NULL>");
    // Returning true lets the column become NULL.
    EXPECT_TRUE(SupprimerWayPoints(*db, 1, messages, [&] { return ++avant, true; }));
    EXPECT_EQ(avant, 2);
    EXPECT_EQ(stored(1), "<NULL>");
}

// Key 99 has no row, so the edit reports error 3021. With query_only set, writes fail and report
// error 8.
TEST_F(WaypointEditsTest, FailuresLeaveTheStoredTextUnchanged) {
    EXPECT_FALSE(EnregistrerWP(*db, 99, wp("1", "2"), messages));
    EXPECT_EQ(shown(), "ERR-001.128 3021 (Aucun enregistrement en cours) dans la fonction "
                       "mnuEnregWPI_Click de la Feuille frmMain (ligne 20)");

    db->execute("PRAGMA query_only = 1");
    messages.clear();
    EXPECT_FALSE(RenommerWP(*db, 1, wp("4579200", "-341800"), "Col", messages));
    EXPECT_EQ(shown(), "ERR-001.131 8 (Écriture impossible : la base de données est en lecture "
                       "seule) dans la fonction "
                       "mnuRenommeWP_Click (ligne 10)");
    messages.clear();
    EXPECT_FALSE(SupprimerWayPoints(*db, 1, messages));
    // Only the start of the message is fixed here; its line number is not checked.
    EXPECT_TRUE(messages.last().text.startsWith(
        "ERR-001.129 8 (Écriture impossible : la base de données est en lecture seule) dans la "
        "fonction mnuSupWP_Click de la Feuille frmMain (ligne "));
    // Writes are allowed again only so that the row can be read; the text must still be the one
    // from SetUp.
    db->execute("PRAGMA query_only = 0");
    EXPECT_EQ(stored(1), "4579108,-341880,12,,1;4579200,-341800,0,,2,Pont;");
}
} // namespace

// The list of databases: its setting text and the "Ajouter" and "Supprimer" rules.
#include "database_test_support.h"

#include "database/database_list.h"

namespace {
// StringToCbo splits on ';' and drops the empty piece after a trailing ';', so "Base;Velo;Course;"
// gives three names. An empty setting still yields the single entry "Base". CboToString writes
// each name followed by ';', which is why the round trip of "" ends as "Base;".
TEST(DatabaseList, SettingTextAndList) {
    EXPECT_EQ(StringToCbo(""), QStringList{"Base"});
    EXPECT_EQ(StringToCbo("Base;Velo;Course;"), (QStringList{"Base", "Velo", "Course"}));
    EXPECT_EQ(StringToCbo("Base;Velo"), (QStringList{"Base", "Velo"}));
    EXPECT_EQ(CboToString({"Base", "Velo", "Course"}), "Base;Velo;Course;");
    EXPECT_EQ(CboToString(StringToCbo("")), "Base;");
}

// The fixture gives each test a live two-name list. AjoutBDD and SuppBDD change that list in
// place, so later steps in a test see earlier additions and removals.
class DatabaseListTest : public DatabaseTest {
protected:
    QStringList names{"Base", "Velo"};
};

// Each case trips exactly one rule. The first case shows the count limit is checked before the
// name: a four-name list with an empty name reports the limit, not the missing name. "base",
// "BASE" and "Base" are all refused, and "Velo" counts as listed when "velo" is, so both checks
// ignore case.
TEST_F(DatabaseListTest, AddChecksInOrder) {
    struct Case {
        QStringList list;
        QString name;
        QString message;
    };
    const std::vector<Case> cases{
        {{"Base", "A", "B", "C"}, "", "Pas plus de 4 bases de données autorisées"},
        {{"Base"}, "", "Il faut choisir un nom de base de données"},
        {{"Base"}, "base", "Nom de base de données interdit"},
        {{"Base"}, "BASE", "Nom de base de données interdit"},
        {{"Base"}, "Base", "Nom de base de données interdit"},
        {{"Base"}, "a;b", "Le caractère ; est interdit à la saisie"},
        {{"Base"}, "../x", "Le caractère / est interdit à la saisie"},
        {{"Base", "velo"}, "Velo", "Cette base est déjà listée"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QStringList list = c.list;
        // Messages are cleared for each case so shown() sees only that case's text. The copied
        // list is compared afterwards to prove that a refusal leaves it untouched.
        messages.clear();
        EXPECT_FALSE(AjoutBDD(list, c.name, folder(), messages));
        EXPECT_EQ(shown(), c.message);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
        EXPECT_EQ(list, c.list);
    }
}

TEST_F(DatabaseListTest, AddAsksToCreateOrToLinkAndTheLimitHoldsOnTheLiveList) {
    // The first creation question is answered no, so the call fails and the list is kept as it
    // was. The next call has no answer queued, and it appends the name.
    messages.answerNext(false);
    EXPECT_FALSE(AjoutBDD(names, "elo", folder(), messages));
    EXPECT_EQ(shown(), "Voulez-vous créer la base de données [elo] ?");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Information);
    EXPECT_EQ(names, (QStringList{"Base", "Velo"}));

    messages.clear();
    EXPECT_TRUE(AjoutBDD(names, "elo", folder(), messages));
    EXPECT_EQ(names, (QStringList{"Base", "Velo", "elo"}));
    EXPECT_TRUE(QDir(folder()).isEmpty()) << "nothing is created before the name is chosen";

    // A database whose legacy file is there is offered to be linked.
    QFile(file("StrivonCourse.mdb")).open(QIODevice::WriteOnly);
    messages.clear();
    // With StrivonCourse.mdb present, the question changes from creating to linking. Accepting
    // brings the list to four names, so the fifth name is refused on the limit as the list now
    // stands.
    EXPECT_TRUE(AjoutBDD(names, "Course", folder(), messages));
    EXPECT_EQ(shown(), "La base de données existe déjà, voulez-vous la lier ?");
    messages.clear();
    EXPECT_FALSE(AjoutBDD(names, "Cinquième", folder(), messages));
    EXPECT_EQ(shown(), "Pas plus de 4 bases de données autorisées");
}

TEST_F(DatabaseListTest, ExistenceIsTheDbOrTheLegacyFile) {
    EXPECT_FALSE(BaseExiste(folder(), "Velo"));
    QFile(file("StrivonVelo.db")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(BaseExiste(folder(), "Velo"));
    EXPECT_FALSE(BaseExiste(folder(), "Base"));
    QFile(file("Strivon.mdb")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(BaseExiste(folder(), "Base"));
}

// SuppBDD returns -1 for a refusal or a declined question and 1 once the name is removed. "base"
// is refused as protected even though the list spells it "Base". "Course" is refused because it is
// not in the list.
TEST_F(DatabaseListTest, RemoveChecksAsksAndKeepsTheFile) {
    for (const auto& [name, message] :
         std::vector<std::pair<QString, QString>>{{"", "Il faut choisir un nom de base de données"},
                                                  {"base", "Suppression interdite"},
                                                  {"Course", "La base à supprimer n'existe pas"}}) {
        messages.clear();
        EXPECT_EQ(SuppBDD(names, name, messages), -1);
        EXPECT_EQ(shown(), message);
    }
    QFile(file("StrivonVelo.db")).open(QIODevice::WriteOnly);
    messages.clear();
    messages.answerNext(false);
    // "VELO" matches "Velo" without regard to case. The declined question leaves the list
    // unchanged. The repeated call, with no answer queued, removes the entry but leaves
    // StrivonVelo.db on disk.
    EXPECT_EQ(SuppBDD(names, "VELO", messages), -1);
    EXPECT_EQ(shown(), "Etes-vous sûr de vouloir supprimer le lien avec cette base de données ?");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Warning);
    EXPECT_EQ(SuppBDD(names, "VELO", messages), 1);
    EXPECT_EQ(names, QStringList{"Base"});
    EXPECT_TRUE(QFile::exists(file("StrivonVelo.db")));
}
} // namespace

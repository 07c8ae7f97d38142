// The Messages of whatever nobody gave one to.
#include "common/messages.h"
#include "support/qt_print.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A global is used because qInstallMessageHandler takes a plain function pointer that cannot
// capture. It is null outside the test, so stray Qt messages are dropped.
QStringList* g_journalNul = nullptr;

void noteJournalNul(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (g_journalNul)
        g_journalNul->append((type == QtInfoMsg ? QStringLiteral("info ") : QStringLiteral("warn ")) +
                             text);
}

// AucunMessage sends information to the log as info and critical and warning as warn. Both
// question and ask answer false, and every call returns the same object.
TEST(NullMessages, TextsGoToTheLogAndEveryQuestionIsAnsweredNo) {
    QStringList journal;
    g_journalNul = &journal;
    const QtMessageHandler avant = qInstallMessageHandler(noteJournalNul);
    Messages& m = AucunMessage();
    m.information("Carte indisponible");
    m.critical("Error 9 (L'indice n'appartient pas à la sélection)");
    m.warning("Impossible d'enregistrer l'image");
    const bool oui = m.question("Vider le cache ?") ||
                     m.ask(Messages::Icon::Critical, "Vider le cache des images ?");
    // The previous handler is restored before the assertions run, so their output does not pass
    // through noteJournalNul.
    qInstallMessageHandler(avant);
    g_journalNul = nullptr;

    EXPECT_FALSE(oui);
    EXPECT_EQ(journal, QStringList({"info Carte indisponible",
                                    "warn Error 9 (L'indice n'appartient pas à la sélection)",
                                    "warn Impossible d'enregistrer l'image"}));
    EXPECT_EQ(&AucunMessage(), &m);
}

} // namespace

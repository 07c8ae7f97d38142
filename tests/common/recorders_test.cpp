/*
 * Checks the three error-text layouts and the two recorders that stand in for dialogs and the
 * progress bar. Layout A copies the prefix as given, so "ERR-001.107 " yields "ERR-001.107 (9)"
 * while "ERR-001.108" yields "ERR-001.108(13)". Layout B puts the bare number before the text, and
 * layout C starts with "Error". In B and C the suffix itself supplies the closing parenthesis.
 */
#include "common/messages_recorder.h"
#include "common/progress_recorder.h"
#include "common/runtime_error.h"

#include <gtest/gtest.h>

TEST(ErrorLayouts, AandBandC) {
    const RuntimeError e = RuntimeError::indiceHorsPlage();
    EXPECT_EQ(MessageErreurA("ERR-001.107 ", e, " dans Feuille frmMain.getPortStrivon (ligne ", 20),
              "ERR-001.107 (9) L'indice n'appartient pas à la sélection dans Feuille "
              "frmMain.getPortStrivon (ligne 20)");
    EXPECT_EQ(MessageErreurA("ERR-001.108", RuntimeError::typeIncompatible(),
                             " dans la fonction DecodeBuf de la Feuille frmMain (ligne ", 0),
              "ERR-001.108(13) Type incompatible dans la fonction DecodeBuf de la Feuille frmMain "
              "(ligne 0)");
    EXPECT_EQ(MessageErreurB("ERR-001.101 ", RuntimeError::divisionParZero(),
                             ") dans la fonction cmdReceive_Click de la Feuille Form1 (ligne ", 30),
              "ERR-001.101 11 (Division par zéro) dans la fonction cmdReceive_Click de la Feuille "
              "Form1 (ligne 30)");
    EXPECT_EQ(MessageErreurC(RuntimeError::depassement(), ") dans Module modGraphique.DrawAALine (ligne ", 10),
              "Error 6 (Dépassement de capacité) dans Module modGraphique.DrawAALine (ligne 10)");
}

// answerNext queues a single false, which the first question consumes. Later questions get the
// default true. The warning is recorded as well, so there are three entries.
TEST(MessagesRecorder, RecordsAndAnswersFromScript) {
    MessagesRecorder m;
    m.answerNext(false);
    m.warning("attention", "titre");
    EXPECT_FALSE(m.question("sûr ?"));
    EXPECT_TRUE(m.question("encore ?")) << "default answer once the script is used up";
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m.entries()[0].icon, Messages::Icon::Warning);
    EXPECT_EQ(m.entries()[0].title, "titre");
    EXPECT_TRUE(m.entries()[1].question);
}

// Calls with the value 0 count as openings, so the first and last calls here give two. The stop
// shows on the third call, numbered 2 from 0. After it, open() is false until the next 0 opens
// again and clears the stop.
TEST(ProgressRecorder, StopPressedAtAChosenStepClearedOnOpening) {
    ProgressRecorder p;
    p.pressStopAtStep(2);
    p.MAJProgressBar(0);
    p.MAJProgressBar(10);
    EXPECT_FALSE(p.stopAsked());
    p.MAJProgressBar(20);
    EXPECT_TRUE(p.stopAsked());
    EXPECT_FALSE(p.open());
    p.MAJProgressBar(0);
    EXPECT_FALSE(p.stopAsked());
    EXPECT_EQ(p.openings(), 2);
}

// The failures routines return, turned into the program's texts.
#include "common/messages_recorder.h"
#include "common/status.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Status::Succes converts to true, has an empty text and makes Signale show nothing.
TEST(Status, ASuccessHasNoTextAndShowsNothing) {
    MessagesRecorder messages;
    const Status ok = Status::Succes();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(TexteStatut(ok).isEmpty());
    Signale(messages, ok);
    EXPECT_TRUE(messages.empty());
}

// The Execution calls pass only a code, an error and a line, yet each text names a routine and
// form, so those come from the code. An optional fourth argument is appended as given. Section
// lays out the code, the performance and the section on lines joined by "\r\n".
TEST(Status, FailuresReadAsTheRoutinesReports) {
    struct Case {
        Status status;
        QString text;
    };
    const std::vector<Case> cases = {
        {Status::Execution("ERR-001.108", RuntimeError::depassement(), 70),
         "ERR-001.108(6) Dépassement de capacité dans la fonction DecodeBuf de la Feuille "
         "frmMain (ligne 70)"},
        {Status::Execution("ERR-001.125", RuntimeError::argumentIncorrect(), 30, "\r\nsuite"),
         "ERR-001.125(5) Argument ou appel de procédure incorrect dans la fonction "
         "DecodeWayPoints de la Feuille frmMain (ligne 30)\r\nsuite"},
        {Status::Section("ERR-001.010", 2, "En-tête inter"),
         "ERR-001.010 Erreur de décodage :\r\nPerformance : 2\r\nSection : En-tête inter"},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case ensures that a count of 1 means Signale showed exactly
        // one critical message for that failure.
        MessagesRecorder messages;
        EXPECT_FALSE(c.status);
        EXPECT_EQ(TexteStatut(c.status), c.text);
        Signale(messages, c.status);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, c.text);
        EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);
    }
}

} // namespace

#include "common/runtime_error.h"
#include "support/qt_print.h"
#include "watch/command_frames.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

TEST(CommandFrames, TheFixedFrames) {
    EXPECT_EQ(TrameIdentification(), bytes({2, 0, 1, 133, 132}));
    EXPECT_EQ(TrameWayPoints(), bytes({2, 0, 1, 119, 118}));
    EXPECT_EQ(TrameToutesPerformances(), bytes({2, 0, 1, 128, 129}));
    EXPECT_EQ(TrameSuivante(), bytes({2, 0, 1, 129, 128}));
    EXPECT_EQ(TrameListe(), bytes({2, 0, 1, 120, 121}));
}

TEST(CommandFrames, RequestNamingPerformances) {
    EXPECT_EQ(TrameDemandePerformances({bytes({0, 5}), bytes({0, 6})}),
              bytes({2, 0, 7, 128, 0, 2, 0, 5, 0, 6, 134}));
    EXPECT_EQ(TrameDemandePerformances({}), bytes({2, 0, 3, 128, 0, 0, 131}));

    // 126 identifiers fill the length byte (255); one more does not fit.
    std::vector<QByteArray> ids(126, bytes({1, 2}));
    const QByteArray full = TrameDemandePerformances(ids);
    EXPECT_EQ(full.size(), 4 + 255);
    EXPECT_EQ(static_cast<unsigned char>(full[2]), 255);
    EXPECT_EQ(static_cast<unsigned char>(full[5]), 126);
    // Check byte: 255 ^ 128 ^ 126 ^ (1 ^ 2 an even number of times) = 1.
    EXPECT_EQ(static_cast<unsigned char>(full.back()), 1);
    ids.push_back(bytes({1, 3}));
    EXPECT_THROW(TrameDemandePerformances(ids), RuntimeError);
}

TEST(CommandFrames, ModelFromTheIdentificationAnswer) {
    struct Case {
        QByteArray answer;
        const char* model;
    };
    const Case cases[] = {
        {QByteArray("\x80\x00\x0c\x85STRIVON300 V2.7", 18) + 'x', "strivon300"},
        {QByteArray("xxsTrIvOn 700x"), "strivon700"},
        {QByteArray("Strivon 500!"), "strivon500"},
        {QByteArray(), "strivon300"},    // nothing at all: a 300
        {QByteArray("?"), "strivon300"}, // one byte: no characters
        {QByteArray("Navitrax 100?"), ""},
        // The last byte is the check byte and is not part of the name.
        {QByteArray("STRIVON300"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModeleIdentifie(c.answer), QString(c.model)) << c.answer.toStdString();
}

TEST(CommandFrames, IdentifiersOfTheListAnswer) {
    // Three entries: 97 bytes; each identifier is at entry bytes 27 and 28,
    // that is at positions 31i and 31i + 1 of the answer counted from 1.
    QByteArray answer(97, char(0));
    const int positions[][2] = {{31, 32}, {62, 63}, {93, 94}};
    for (int i = 0; i < 3; ++i) {
        answer[positions[i][0] - 1] = char(10 + i);
        answer[positions[i][1] - 1] = char(20 + i);
    }
    const std::vector<QByteArray> ids = IdentifiantsListe(answer);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], bytes({10, 20}));
    EXPECT_EQ(ids[1], bytes({11, 21}));
    EXPECT_EQ(ids[2], bytes({12, 22}));

    EXPECT_TRUE(IdentifiantsListe(QByteArray(4, char(0))).empty());
    EXPECT_TRUE(IdentifiantsListe(QByteArray(2, char(0))).empty());
    // 82 bytes round to 3 entries, whose last identifier is beyond the answer.
    EXPECT_THROW(IdentifiantsListe(QByteArray(82, char(0))), RuntimeError);
}

} // namespace

/*
 * Tests the table of track formats: six entries numbered 1 to 6 in menu order, all of them
 * readable and only the first four writable. FormatDuNom takes names in any case, and "auto" is a
 * reading choice outside the table. FiltreDesFormats builds the '|'-separated dialog filters.
 * FormatDuFiltre turns a chosen filter index back into a format number, shifted by one when
 * reading because of the leading « Tous les fichiers de trace ». FormatDuContenu guesses a format
 * from the first kDebutReconnu bytes and falls back to CSV.
 */
#include "trackfiles/track_format.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

// The four formats of the program, in the order of its menus and dialogs,
// then FIT and TCX, which are only read: numbers, names and the texts of the
// dialogs, word for word.
TEST(TableDesFormats, HoldsTheFourFormatsInTheirOrder) {
    const auto formats = FormatsDeTrace();
    ASSERT_EQ(formats.size(), 6u);
    const char* noms[] = {"txt", "kml", "gpx", "csv", "fit", "tcx"};
    for (size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(noms[i]);
        EXPECT_EQ(formats[i].numero, int(i + 1));
        EXPECT_TRUE(formats[i].nom == QLatin1StringView(noms[i]));
        // TrouverFormat(n) must point at the same element the loop reads, the one whose numero is
        // n.
        EXPECT_EQ(TrouverFormat(int(i + 1)), &formats[i]);
        EXPECT_TRUE(formats[i].lire);
        // Only txt, kml, gpx and csv have a writer: i = 0 to 3.
        EXPECT_EQ(formats[i].ecrire != nullptr, i < 4);
        EXPECT_GT(formats[i].tailleMax, 0);
    }
    EXPECT_EQ(TrouverFormat(0), nullptr);
    EXPECT_EQ(TrouverFormat(7), nullptr);

    EXPECT_EQ(FormatDuNom(u"txt"), FormatTXT);
    EXPECT_EQ(FormatDuNom(u"KmL"), FormatKML);
    EXPECT_EQ(FormatDuNom(u"GPX"), FormatGPX);
    EXPECT_EQ(FormatDuNom(u"csv"), FormatCSV);
    EXPECT_EQ(FormatDuNom(u"fit"), FormatFIT);
    EXPECT_EQ(FormatDuNom(u"TCX"), FormatTCX);
    // A name matches whole and untrimmed: "fitx" and "gpx " both give 0, like an empty name.
    EXPECT_EQ(FormatDuNom(u"fitx"), 0);
    EXPECT_EQ(FormatDuNom(u""), 0);
    EXPECT_EQ(FormatDuNom(u"gpx "), 0);
    EXPECT_EQ(FormatDuNom(u"auto"), FormatAuto);
    EXPECT_EQ(FormatDuNom(u"AUTO"), FormatAuto);
    // FormatAuto lies outside the numbers 1 to 6, so TrouverFormat finds no entry for it.
    EXPECT_EQ(TrouverFormat(FormatAuto), nullptr) << "auto is no format of the table";

    // The reading list puts auto first, which matches the extra leading filter in the reading
    // dialog.
    EXPECT_EQ(NomsDesFormats(UsageFormat::Lecture), "auto|txt|kml|gpx|csv|fit|tcx");
    EXPECT_EQ(NomsDesFormats(UsageFormat::Ecriture), "txt|kml|gpx|csv");
    const char filtre[] = "Fichiers txt (*.txt)|*.txt|Fichiers KML (*.kml)|*.kml|Fichiers GPX "
                          "(*.gpx)|*.gpx|Fichiers CSV (*.csv)|*.csv";
    EXPECT_EQ(FiltreDesFormats(UsageFormat::Lecture),
              "Tous les fichiers de trace (*.txt *.kml *.gpx *.csv *.fit *.tcx)|"
              "*.txt;*.kml;*.gpx;*.csv;*.fit;*.tcx|" +
                  QString(filtre) + "|Fichiers FIT (*.fit)|*.fit|Fichiers TCX (*.tcx)|*.tcx");
    EXPECT_EQ(FiltreDesFormats(UsageFormat::Ecriture), filtre);
    // The filter for a single format is singular, "Fichier", and ends with its own '|'.
    EXPECT_EQ(FiltreDuFormat(*TrouverFormat(FormatTXT)), "Fichier TXT (*.txt)|*.txt|");
    EXPECT_EQ(FiltreDuFormat(*TrouverFormat(FormatCSV)), "Fichier CSV (*.csv)|*.csv|");
}

// Reading offers « Tous les fichiers de trace » first, then the six formats.
TEST(TableDesFormats, AFilterIndexGivesItsFormatAndAnOtherIndexPassesAsItIs) {
    // Reading filter 1 is « Tous les fichiers de trace », so it gives FormatAuto; filter i + 1
    // gives format i.
    EXPECT_EQ(FormatDuFiltre(UsageFormat::Lecture, 1), FormatAuto);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(FormatDuFiltre(UsageFormat::Lecture, i + 1), i);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(FormatDuFiltre(UsageFormat::Ecriture, i), i);
    // Indexes outside each list come back unchanged: 0 and 8 (one past the seven entries) when
    // reading, 5 and -1 when writing.
    EXPECT_EQ(FormatDuFiltre(UsageFormat::Lecture, 0), 0);
    EXPECT_EQ(FormatDuFiltre(UsageFormat::Lecture, 8), 8);
    EXPECT_EQ(FormatDuFiltre(UsageFormat::Ecriture, 5), 5);
    EXPECT_EQ(FormatDuFiltre(UsageFormat::Ecriture, -1), -1);
}

TEST(TableDesFormats, RecognisesAFileByItsFirstBytes) {
    // The recogniser skips a UTF-8 mark, blanks, the XML declaration, comments and a DOCTYPE,
    // including a '<gpx>' inside its subset. It then reads the root's local name in any case, so
    // "GPX" and "k:kml" both match. FIT is told apart by ".FIT" at bytes 8 to 11; ".FAT" there
    // fails.
    const struct {
        const char* cas;
        QByteArray debut;
        int format;
    } cas[] = {
        {"TXT of the program", "[Date]\r\n1=2009-01-02-03:04:05\r\n[TP]\r\n", FormatTXT},
        {"TXT after blanks and a UTF-8 mark", "\xEF\xBB\xBF \r\n[TP]\r\n", FormatTXT},
        {"bare GPX", "<gpx><trk/></gpx>", FormatGPX},
        {"GPX after declaration, comment and blanks",
         "<?xml version=\"1.0\"?>\n<!-- <kml> -->\n  <GPX version=\"1.1\">", FormatGPX},
        {"KML with a prefix", "<?xml version='1.0' encoding='UTF-8'?><k:kml xmlns:k='x'>",
         FormatKML},
        {"KML behind a document type with a subset", "<!DOCTYPE kml [<!ENTITY a '<gpx>'>]><kml>",
         FormatKML},
        {"KML name closed by a slash", "<kml/>", FormatKML},
        {"CSV lines", " Longtitude, Latitude,\r\n5.50000, 45.12345,\r\n", FormatCSV},
        {"an empty file", "", FormatCSV},
        {"TCX", "<?xml version='1.0'?><TrainingCenterDatabase>", FormatTCX},
        {"another XML root", "<?xml version='1.0'?><TrainingCenter>", FormatCSV},
        {"a root name cut at the end of the bytes", "<?xml version='1.0'?><gpx", FormatCSV},
        {"an unfinished comment", "<!-- <gpx>", FormatCSV},
        {"text before the root", "x<gpx>", FormatCSV},
        {"FIT", QByteArray("\x0E\x10\x43\x08\x00\x00\x00\x00.FIT", 12), FormatFIT},
        {"binary bytes", QByteArray("\x0E\x10\x43\x08\x00\x00\x00\x00.FAT", 12), FormatCSV},
    };
    // Anything unrecognised gives FormatCSV: an empty file, an unknown or cut root name, an
    // unfinished comment or text before the root.
    for (const auto& c : cas)
        EXPECT_EQ(FormatDuContenu(c.debut), c.format) << c.cas;

    // UTF-16 with its mark, either order of bytes.
    for (auto encodage : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // WriteBom puts the byte-order mark first, and either byte order is decoded before the
        // root is looked for.
        QStringEncoder encodeur(encodage, QStringConverter::Flag::WriteBom);
        const QByteArray octets = encodeur(QStringView(u"<?xml version=\"1.0\"?><kml>"));
        EXPECT_EQ(FormatDuContenu(octets), FormatKML);
    }

    // Only the first kDebutReconnu bytes are looked at.
    const QByteArray loin = QByteArray(kDebutReconnu, ' ') + "<gpx>";
    // "<gpx>" starts exactly at offset kDebutReconnu, so only blanks are seen and the result falls
    // back to CSV.
    EXPECT_EQ(FormatDuContenu(loin), FormatCSV);
    // Keeping the last kDebutReconnu bytes drops five blanks, which brings "<gpx>" inside the
    // window.
    EXPECT_EQ(FormatDuContenu(loin.right(kDebutReconnu)), FormatGPX);
}

#pragma once
// The table of track-file formats: one entry per format with all the program
// knows of it (its number in the menus and dialogs, its name on the command
// line, its extension and dialog labels, the largest file read, how a file of
// it is recognised, its reader and its writer). DecodeData, ExportData, the
// file dialogs and strivon-cli all go through the table, so that a format is
// added by adding its entry: a format that is only read has no writer, and
// the reader is given the file itself, whatever it holds (text or binary).
#include "common/performance.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

struct LectureEnv;   // trackfiles/track_readers.h
struct SourceExport; // trackfiles/export_content.h

// The formats' numbers, in the order of the program's menus and dialogs.
// FIT and TCX, the files of other sports devices, are read only.
enum FormatTrace : int {
    FormatTXT = 1,
    FormatKML = 2,
    FormatGPX = 3,
    FormatCSV = 4,
    FormatFIT = 5,
    FormatTCX = 6
};

// Not a format: a file read by its content (FormatDuContenu), whatever its
// name: the first filter of "Ouvrir", "auto" on the command line.
constexpr int FormatAuto = -1;

// Reads the file, never more than tailleMax bytes of it, into the
// performances it holds; nothing when Stop was pressed. Throws RuntimeError.
using LecteurFormat = std::optional<PerformanceList> (*)(const QString& chemin, qint64 tailleMax,
                                                         LectureEnv& env);
// The text of the file an export writes (without the CR LF added when writing).
using EcrivainFormat = QByteArray (*)(const SourceExport& source);
// True when the first bytes of a file (kDebutReconnu at most) are of the format.
using ReconnaissanceFormat = bool (*)(QByteArrayView debut);

struct TrackFormat {
    FormatTrace numero;
    QLatin1StringView nom;          // on the command line: "txt"
    QLatin1StringView extension;    // of the dialogs' patterns: "txt" for "*.txt"
    QLatin1StringView libelleListe; // among all the formats in a dialog: "Fichiers txt"
    QLatin1StringView libelleSeul;  // alone in an export's save dialog: "Fichier TXT"
    qint64 tailleMax;               // the largest file read, in bytes
    ReconnaissanceFormat reconnait; // none: the format of a file no other recognises
    LecteurFormat lire;             // none: the format is not read
    EcrivainFormat ecrire;          // none: the format is not written
};

// What a dialog or a command does with a format.
enum class UsageFormat { Lecture, Ecriture };

// Every format, in the order of their numbers.
std::span<const TrackFormat> FormatsDeTrace();

// The format of a number; nullptr when no format has it.
const TrackFormat* TrouverFormat(int numero);

// The number of a format's name ("txt", "KML", ...), FormatAuto for "auto";
// 0 for any other name.
int FormatDuNom(QStringView nom);

// The names of the formats read or written, as a command's usage lists them:
// "auto|txt|kml|gpx|csv|fit|tcx" (read: "auto" first, by content),
// "txt|kml|gpx|csv" (written).
QString NomsDesFormats(UsageFormat usage);

// The filter of the formats read or written, for the open and save dialogs:
// "Fichiers txt (*.txt)|*.txt|Fichiers KML (*.kml)|*.kml|...", the last
// pattern without its "|"; for reading, « Tous les fichiers de trace (*.txt
// *.kml *.gpx *.csv *.fit *.tcx) » comes first. The chosen filter's index
// gives the format with FormatDuFiltre.
QString FiltreDesFormats(UsageFormat usage);
// The format of the filter at this index (from 1) of FiltreDesFormats
// (FormatAuto for the first filter of reading); an index past the list is
// given back as it is, for the reader or the writer to report it.
int FormatDuFiltre(UsageFormat usage, int filterIndex);

// The filter of one format, for an export's save dialog: "Fichier TXT (*.txt)|*.txt|".
QString FiltreDuFormat(const TrackFormat& format);

// How many first bytes of a file FormatDuContenu looks at.
constexpr qsizetype kDebutReconnu = 4096;
// The format a file's first bytes belong to: the first format whose
// recognition accepts them, else the format that has none (CSV, whose lines
// have no mark of their own).
int FormatDuContenu(QByteArrayView debut);

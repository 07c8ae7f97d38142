#pragma once
// ExportData: writes the shown performance, or the rows of the main list, as a
// track file of one of the formats written (track_format.h).
#include "common/messages.h"
#include "common/performance.h"
#include "trackfiles/file_dialog.h"
#include "trackfiles/grid_rows.h"
#include "trackfiles/track_format.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// What an export reads from and reports to: the main window's state.
struct ExportEnv {
    explicit ExportEnv(Messages& m) : messages(m) {}

    Messages& messages;
    DialogueFichier* dialogue = nullptr;       // the save dialog (askFile)
    const Performance* perfCourante = nullptr; // the shown performance
    bool perfDepuisListe = false;              // it was taken from the main list
    const LignesGrille* grille = nullptr;      // the main list's rows
    QString* cheminImport = nullptr;           // "CheminImport": set to the folder written to
    std::function<QString()> nomPreformate;    // the default file name; none: empty
    QDateTime moment;                          // the moment of the export; invalid: now
};

// format: the number of a format written (FormatTXT, FormatKML, FormatGPX,
// FormatCSV); any other is reported (ERR-001.117). askFile: ask for the file with the save
// dialog; otherwise write to fileName, or, when it is empty, only build the
// text. fromGrid: take the main list's rows instead of the shown performance;
// gridRows: a TXT file then holds each row as its own performance (else one
// performance for all rows), KML, GPX and CSV always join the rows' points.
//
// Returns the text of the file (without the CR LF added when writing), or
// nothing when the export was refused, cancelled or failed; failures are
// reported through env.messages and write nothing.
std::optional<QByteArray> ExportData(int format, bool askFile, const QString& fileName,
                                     bool gridRows, bool fromGrid, ExportEnv& env);

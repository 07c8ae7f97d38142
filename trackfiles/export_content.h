#pragma once
// The text of an exported track file, before any dialog or file: the shown
// performance or the main list's rows in the layout of a format
// (track_writers.h). The writers of the table of formats (track_format.h).
#include "common/performance.h"
#include "trackfiles/grid_rows.h"

#include <QByteArray>
#include <QDateTime>

// What an export takes its performances from.
struct SourceExport {
    const Performance& perf;    // the shown performance
    const LignesGrille* grille; // the main list's rows; null: none
    bool fromGrid;              // the main list's rows instead of perf
    bool gridRows;              // with fromGrid, TXT: each row its own performance
    QDateTime moment;           // when the export is made
};

// TXT: the shown performance; or the rows, each as its own performance
// (gridRows) or joined into one performance of the moment, with the sums of
// their durations and distances (RuntimeError 6 when a sum overflows).
QByteArray ContenuTXT(const SourceExport& source);
// KML, GPX and CSV: the points of the shown performance at its date, or the
// points of all the rows joined, at the moment.
QByteArray ContenuKML(const SourceExport& source);
QByteArray ContenuGPX(const SourceExport& source);
QByteArray ContenuCSV(const SourceExport& source);

#pragma once
// DecodeData: reads a track file into the list of received performances, as a
// watch transfer fills it.
#include "common/messages.h"
#include "common/performance.h"
#include "common/progress.h"
#include "trackfiles/track_format.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct ImportEnv {
    ImportEnv(Messages& m, Progress& p) : messages(m), progress(p) {}

    Messages& messages;
    Progress& progress;   // the main window's wait panel
    QDateTime maintenant; // the present moment (a later time in a file is no time); invalid: now

    // The waypoints of a file that holds waypoints but no performance (a GPX
    // of waypoints only); empty otherwise.
    WaypointTable waypoints{5};
    QStringList nomsWaypoints;
};

// format: the number of a format read (track_format.h), as the filter chosen
// in the open dialog gives it, whatever the file's extension; any other is
// reported (ERR-001.118). A file that reader refuses but whose content is of
// another format (FormatDuContenu) is read as that one: a GPX chosen as TXT
// is read as GPX; the chosen reader's refusal is shown only when that
// reading fails too, or when no format recognised the content. FormatAuto:
// the file is read by its content alone. On success tabPerf is replaced by what the
// file holds and the result is true: the caller then refills the GPS list.
// A performance whose file gives no date has none (DatePerf invalid).
// On failure the message is shown, and when Stop is pressed the import ends;
// either way tabPerf is left as it was and the result is false. A file
// without any performance is a failure ("Aucune performance dans ce fichier"),
// except a file of waypoints only: no message, tabPerf left as it was, the
// result false and the waypoints in env.waypoints, for the caller to list
// them as after a waypoints-only transfer.
bool DecodeData(int format, const QString& fileName, PerformanceList& tabPerf, ImportEnv& env);

// The format a file's first bytes show (FormatDuContenu). Throws
// RuntimeError when the file cannot be read (53, 75, 7 as the readers).
int FormatDuFichier(const QString& fileName);

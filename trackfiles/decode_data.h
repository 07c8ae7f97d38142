#pragma once
// DecodeData: reads a track file into the list of received performances, as a
// watch transfer fills it.
#include "common/messages.h"
#include "common/performance.h"
#include "common/progress.h"

#include <QDateTime>
#include <QString>

struct ImportEnv {
    ImportEnv(Messages& m, Progress& p) : messages(m), progress(p) {}

    Messages& messages;
    Progress& progress;   // the main window's wait panel
    QDateTime maintenant; // the date of a performance whose file gives none; invalid: now
};

// format: 1 TXT, 2 KML, 3 GPX, 4 CSV (the filter chosen in the open dialog,
// whatever the file's extension). On success tabPerf is replaced by what the
// file holds and the result is true: the caller then refills the GPS list.
// On failure the message is shown, and when Stop is pressed the import ends;
// either way tabPerf is left as it was and the result is false.
bool DecodeData(int format, const QString& fileName, PerformanceList& tabPerf, ImportEnv& env);

#pragma once
// Decoders of what the watch sends, in byte-text form: each received byte as
// its decimal value followed by one blank ("128 0 18 ").
//
// Each decoder fills the list it is given (emptied first) and returns a
// success. On failure it returns what failed (the windows show it), may leave
// the records decoded so far in the list; callers keep their previous list.
#include "common/performance.h"
#include "common/progress.h"
#include "common/status.h"

#include <QByteArray>
#include <QString>

struct DecodeEnv {
    explicit DecodeEnv(Progress& p) : progress(p) {}

    Progress& progress;
    bool debug = false;    // debug mode: write buf.txt / bufWP.txt after a success too
    int buttonStyle = 1;   // look of the wait panel's Stop button
    QString dataFolder;    // where the debug files go; empty: the data folder
    bool debugFiles = true; // false: no debug file at all, even after a failure
};

// A complete 300 transfer (layouts 2.6 and 2.7) into tabPerf (4 columns per point).
Status DecodeBuf(const QByteArray& text, PerformanceList& tabPerf, DecodeEnv& env);

// A complete 500/700 transfer into tabPerf (9 columns per point).
Status DecodeBuf500(const QByteArray& text, PerformanceList& tabPerf, DecodeEnv& env);

// The answer to the waypoint request into tabWPMontre (5 columns, no names).
// modelId is "strivon300", "strivon500" or "strivon700": the 500 and 700 send
// coordinates in 1/1 000 000 degree, which lose their last digit.
Status DecodeWayPoints(const QByteArray& text, const QString& modelId, WaypointTable& tabWPMontre,
                       DecodeEnv& env);

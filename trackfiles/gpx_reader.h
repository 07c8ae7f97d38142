#pragma once
// The two roads of the GPX reader (LireGPX, track_readers.h): expat, and
// QXmlStreamReader alone, which it takes when expat gives up. Both give the
// same performances, waypoints, wait panel and errors; the second is here
// for the check that they do (fuzz target gpx_expat).
#include "trackfiles/track_readers.h"

// LireGPX through QXmlStreamReader only (an open device, at its start).
std::optional<PerformanceList> LireGPXAvecQt(QIODevice& fichier, LectureEnv& env);

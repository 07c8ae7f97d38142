#pragma once
// The entry of the fuzz target gpx_expat: the GPX reader on its usual road
// (expat, handing over to QXmlStreamReader when expat gives up) against
// QXmlStreamReader alone, on any bytes.
#include <cstddef>
#include <cstdint>

// Throws FuzzFailure when the two readings differ in anything they give: the
// performances, field by field and point by point, the waypoints of a file
// without track, the wait panel's calls, the error's number, text and step;
// or when expat alone, given the file in blocks of a few bytes, gives up
// where it does not on the whole file (or the other way), or reads it
// otherwise.
void GpxExpatContreQt(const uint8_t* data, size_t size);

#pragma once
// The track text stored in K_GPS: one element per point,
// latitude "," longitude "," altitude ";" (whole numbers, 1/100 000 degree
// and metres), every element ended by ";"; no points gives the empty text.
#include "common/int_table.h"
#include "common/position_gps.h"

#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

// The text of every point of the table, or of every other point from the
// first (points 1, 3, 5, ...) when halved.
QString TexteGPS(const GpsTable& points, bool halved = false);

// Reads a track text into a 4-column point table (the fourth column 0). An
// element of two fields reads with altitude 0; fields after the third are
// ignored. A field that is not a whole number raises RuntimeError 13, one
// beyond 32 bits RuntimeError 6.
GpsTable LireTexteGPS(QStringView text);

// Reads one whole number of a stored text (blanks around it allowed, an
// optional sign); throws as LireTexteGPS does.
int32_t LireEntier(QStringView field);

// The positions (latitude, longitude) of a track text given as its UTF-8
// bytes, as the database hands them over: the points LireTexteGPS reads, the
// altitudes checked and left out, without a copy of the text. False, with no
// position, where LireTexteGPS would raise an error.
bool LirePositionsGPS(std::string_view texte, std::vector<PositionGPS>& positions);

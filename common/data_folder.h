#pragma once
// The program's data folder: databases, the map tile cache, debug files and
// temp.kml live here ($XDG_DATA_HOME/strivon, by default ~/.local/share/strivon).
#include <QString>

// The folder, created when missing. No trailing separator.
QString DossierDonnees();

// Path of a file in the data folder ("buf.txt" gives <folder>/buf.txt).
QString CheminDonnees(const QString& fileName);

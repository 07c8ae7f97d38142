#pragma once
// Performance dates are wall-clock readings of the watch or of a file, with no
// time zone attached. They are held in a QDateTime whose time basis is UTC so
// that no daylight-saving rule ever shifts or invalidates them (a watch may
// well record 02:30 on the night the clocks go forward).
#include <QDateTime>
#include <QString>

// The wall-clock date-time of the given parts; invalid when they cannot exist.
QDateTime DateHeure(int year, int month, int day, int hour, int minute, int second);
QDateTime DateHeure(const QDate& date, const QTime& time);

// The present moment as a wall-clock reading of the local time.
QDateTime MaintenantLocal();

// "YYYY-MM-DD HH:MM:SS", the form stored in the database and printed by the tool.
QString DateStockage(const QDateTime& dt);
// Reads "YYYY-MM-DD HH:MM:SS" (also with a "T" between date and time); invalid otherwise.
QDateTime LireDateStockage(const QString& text);

// The regional short date and long time, as shown to the user.
QString DateAffichage(const QDateTime& dt);

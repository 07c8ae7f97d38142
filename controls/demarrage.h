#pragma once
// What every executable of the program does once its application object
// exists and before its first window: the French regional conventions, Qt's
// French texts and, where it draws, the font the layout was drawn for.
#include <QString>

// Regional conventions and Qt's translation (common/regional.h); with a
// QGuiApplication, Tahoma as well. Nothing missing stops the program: Qt's
// texts then stay English and the controls fall back to DejaVu Sans.
void PreparerApplication();

// Makes Tahoma (regular and bold) known to the application from the folder's
// tahoma.ttf and tahomabd.ttf (Wine's metric-compatible copy by default) when
// the system's fonts lack it. True when Tahoma is known afterwards. Needs a
// QGuiApplication.
bool EnregistrerTahoma(const QString& dossier = QStringLiteral("/usr/share/wine/fonts"));

#pragma once
// The program's regional conventions and Qt's own texts.
//
// The user interface is French: dates, month names and decimals follow the
// French conventions whatever the system's language, unless the system's
// locale is itself a French one (France, Belgium, Switzerland, Canada,
// Luxembourg…), whose own conventions are then kept. Qt's own texts (file
// dialogs, standard buttons, text-field menus) come from Qt's French
// translation.
#include <QLocale>
#include <QString>

// The locale the program formats with, for a system locale of that name
// («fr_CH», «en_US», «C»).
QLocale LocaleRegionale(const QString& nomLocaleSysteme);

// Makes LocaleRegionale of the system's locale the default of every QLocale().
void AppliquerLocaleRegionale();

// Installs Qt's French translation ("qtbase_fr") found in the folder (Qt's
// translations folder when empty). False, and nothing installed, when it is
// missing or unreadable: Qt's texts then stay English. Needs an application
// object.
bool ChargerTraductionQt(const QString& dossier = {});

#pragma once
// "Importer": stores the performance chosen in the GPS list, after the user
// qualified it in the "Import" dialog; and the marking of the received
// performances already stored in the open database.
#include "common/performance.h"
#include "shell/frm_import.h"

#include <cstdint>
#include <vector>

class Messages;

struct ResultatImport {
    // Key of the new stored row (0: nothing stored): the window reloads its
    // list (ChargeListe) and selects it.
    int64_t CleSelection = 0;
    // The dialog was closed with "Valider": its comment goes into the
    // window's comment frame.
    bool IsOK = false;
    QString Commentaire;
    // A type colour was changed in the dialog: the list is reloaded even when
    // nothing was stored.
    bool RechargeGrille = false;
};

// index: the chosen performance's position in tabPerf, taken from the GPS
// list's hidden column 0 (-1: no row chosen). listeWaypoints: the GPS list
// shows waypoints, not performances (its column 0 is then no performance
// position), so nothing may be imported.
ResultatImport Importer(const OptionsImport& options, const PerformanceList& tabPerf, int index,
                        bool listeWaypoints, Messages& messages, const MontreImport& montre,
                        QWidget* parent = nullptr);

// For each performance of tabPerf, whether one with the same start date-time
// is stored in the database (all false when the check itself fails).
std::vector<bool> PerformancesDejaPresentes(Database& db, const PerformanceList& tabPerf);

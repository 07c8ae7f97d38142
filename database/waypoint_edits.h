#pragma once
// The waypoint edits of a stored performance: each reads the row's waypoint
// text, transforms it and writes it back in one transaction, so the stored
// text is never left half changed. key is the K_PRIMAIRE of the performance
// selected in the main list (0 or less: none selected).
//
// Each returns true when the row was changed; a refusal, a No answer or an
// error (shown in the command's own message layout) returns false.
#include "common/int_table.h"
#include "common/messages.h"
#include "database/database.h"
#include "database/waypoint_text.h"

#include <cstdint>
#include <functional>

// "Enregistrer ce WP dans la performance sélectionnée": appends the waypoint
// of the GPS list, refused when one with the same latitude and longitude is
// stored.
bool EnregistrerWP(Database& db, int64_t key, const LigneWayPoint& waypoint, Messages& messages);

// "Enregistrer les WayPoints dans la performance sélectionnée": replaces the
// stored waypoints by those of the last waypoint transfer (six-field form);
// an empty table (no transfer yet) ends in the "ERR-001.127 " message.
bool EnregistrerWayPoints(Database& db, int64_t key, const WaypointTable& tabWPMontre,
                          Messages& messages);

// "Supprimer ce WP de la performance sélectionnée": after confirmation,
// removes every element of the waypoint's latitude and longitude; NULL when
// none remain.
bool SupprimerWP(Database& db, int64_t key, const LigneWayPoint& waypoint, Messages& messages);

// "Renommer ce Waypoint": names every element of the waypoint's latitude and
// longitude (an empty name is allowed; a name with ",", ";" or an apostrophe
// is refused).
bool RenommerWP(Database& db, int64_t key, const LigneWayPoint& waypoint, const QString& name,
                Messages& messages);

// "Supprimer les WayPoints de la performance sélectionnée": after
// confirmation, stores NULL. avant, when given, runs between the
// confirmation and the change (the base's copy); false leaves it unchanged.
bool SupprimerWayPoints(Database& db, int64_t key, Messages& messages,
                        const std::function<bool()>& avant = {});

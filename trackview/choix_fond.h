#pragma once
// The map backgrounds a user can choose, as the combos list them.
#include "trackview/trajet_geometrie.h"

#include <QString>

#include <utility>
#include <vector>

class GxCombo;

// The backgrounds and their names, numbered as the "TrajetMap" setting:
// « Aucun », « Rue (dynamique) », then « Rue (cache) », « Satellite
// (cache) » and « Terrain (cache) » when tile pictures can be decoded.
std::vector<std::pair<FondCarte, QString>> FondsDisponibles();

// Fills the combo with them, each with its number as its key.
void RemplitFonds(GxCombo* combo);
// The background of the combo's item chosen (« Aucun » when none).
FondCarte FondChoisi(const GxCombo* combo);

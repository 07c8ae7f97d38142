/*
 * Lists the map backgrounds and maps a combo's chosen item to one of them. The first two entries
 * are always present; the three cached ones appear only when DecodageTuilesDisponible says tile
 * pictures can be decoded, so the list's length follows it.
 */
#include "trackview/choix_fond.h"

#include "controls/gx_combo.h"
#include "trackview/tile_cache.h"

std::vector<std::pair<FondCarte, QString>> FondsDisponibles() {
    std::vector<std::pair<FondCarte, QString>> fonds{
        {FondCarte::Aucun, QStringLiteral("Aucun")},
        {FondCarte::Statique, QStringLiteral("Rue (dynamique)")}};
    if (DecodageTuilesDisponible()) {
        fonds.emplace_back(FondCarte::Rue, QStringLiteral("Rue (cache)"));
        fonds.emplace_back(FondCarte::Satellite, QStringLiteral("Satellite (cache)"));
        fonds.emplace_back(FondCarte::Terrain, QStringLiteral("Terrain (cache)"));
    }
    return fonds;
}

void RemplitFonds(GxCombo* combo) {
    for (const auto& [fond, nom] : FondsDisponibles())
        combo->AddItem(nom, int32_t(fond));
}

FondCarte FondChoisi(const GxCombo* combo) {
    const auto fonds = FondsDisponibles();
    const int item = combo->Item();
    // Items count from 1 in list order; an item out of range gives Aucun.
    return item >= 1 && item <= int(fonds.size()) ? fonds[size_t(item - 1)].first
                                                  : FondCarte::Aucun;
}

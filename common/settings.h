#pragma once
// The user's settings held by the main window, loaded at start-up and saved
// when it closes.
#include "common/settings_store.h"

#include <QString>

#include <cstdint>

struct Reglages {
    QString CheminImport;
    QString RequeteOrder;
    int32_t DimLogiciel = 1;     // 1 Petit, 2 Moyen, 3 Grand, 4 Maximizé, 5 Format 16/9
    int16_t WindowState = 0;     // 0 normal, 2 maximized
    QString ChainePreformatage;
    float WindowsTop = 0;        // twips
    float WindowsLeft = 0;       // twips
    bool IconeStart = false;
    bool IconeAltMax = false;
    bool IconeAltMin = false;
    int16_t TrajetMap = 1;       // 1 Aucun ... 5 Terrain (cache)
    bool TrajetEchelle = false;
    int16_t TrajetCol = 1;       // 1-9 into TabCouleurTrajet
    QString BDDSel = QStringLiteral("Base");
    QString strBDD = QStringLiteral("Base");
    bool GrilleType = false;
    bool GrillePedalage = false;
    bool GrilleCardio = false;
    bool UniteNautique = false;
    int16_t ButtonStyle = 1;     // 1 Windows XP, 2 Windows 7, 3 MacOS
    int16_t ButtonForm = 1;      // 1 Normal, 2 Triangle
    int16_t FixAltitude = 0;     // > 0: the profile runs from 0 to this many metres
    bool Forcage500 = false;
    // Device of the watch's serial port (ttyUSB0, /dev/pts/3); empty: look for
    // the bridge.
    QString PortStrivon;
    // Command that opens a KML file; empty: google-earth-pro when installed,
    // else xdg-open.
    QString VisionneuseKML;
    // Map and elevation sources. Tile templates take {x}, {y}, {z} and {q}
    // (quadrant key digits 0-3); the elevation template takes {locations}
    // (lat,lng|lat,lng... JSON answers) or {lat} and {lng} (one point per
    // request). An empty template turns its background or the correction
    // off; a missing one gives the default.
    QString CarteRue = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    QString CarteRelief = QStringLiteral("https://tile.opentopomap.org/{z}/{x}/{y}.png");
    QString CarteSatellite = QStringLiteral(
        "https://server.arcgisonline.com/ArcGIS/rest/services/World_Imagery/MapServer/tile/"
        "{z}/{y}/{x}");
    // Credits drawn in a corner of the plane under each source's pictures.
    QString CarteAttributionRue = QStringLiteral("© contributeurs OpenStreetMap");
    QString CarteAttributionRelief =
        QStringLiteral("© OpenTopoMap (CC-BY-SA), © contributeurs OpenStreetMap");
    QString CarteAttributionSatellite = QStringLiteral("Imagerie © Esri, Maxar, Earthstar Geographics");
    QString ServiceAltitude =
        QStringLiteral("https://api.opentopodata.org/v1/srtm30m?locations={locations}");
    // A folder of SRTM .hgt tiles: when set, altitudes come from it and the
    // network is not used.
    QString DossierMNT;

    friend bool operator==(const Reglages&, const Reglages&) = default;
};

// Reads every setting in order. A missing, empty, unreadable or out-of-range
// value leaves the default; a "WindowState" other than 0 and 2 reads as 0 and
// a "TrajetMap" of 0 as 1.
Reglages ChargerReglages(SettingsStore& store);

// Writes every setting in the same order; a failing write does not stop the
// others. Returns false when any write failed.
bool SauverReglages(SettingsStore& store, const Reglages& reglages);

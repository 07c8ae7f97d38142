#pragma once
// The records of a training log: over the outings of the main list (so with
// its filters applied), overall or per sport, for every year or one: the
// longest distance and time, the fastest average speed, the largest climb,
// the highest maximum heart rate and the most calories.
//
// A record names one outing; on a tie the earliest outing holds it (then the
// smaller key). A record whose best value is 0 (or empty) does not exist.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class Database;
class GrilleDonnees;

enum class GenreRecord { Distance, Temps, VitesseMoyenne, Montee, FcMax, Calories };
constexpr std::array<GenreRecord, 6> GenresRecord{GenreRecord::Distance,     GenreRecord::Temps,
                                                  GenreRecord::VitesseMoyenne, GenreRecord::Montee,
                                                  GenreRecord::FcMax,        GenreRecord::Calories};

// The average speed counts only for outings of at least 1 km and 5 minutes.
constexpr int64_t DistanceMinVitesse = 1000; // metres
constexpr int64_t TempsMinVitesse = 3000;    // tenths of a second

// The record's word in strivon-cli's output: "distance", "temps", "vitmoy",
// "montee", "fcmax", "kcal".
QString CleRecord(GenreRecord genre);
// Its title in the dialog: « Plus longue distance »…
QString TitreRecord(GenreRecord genre);

// One outing as the records see it (empty figures read 0).
struct SortieRecord {
    int ligne = 0;   // row in the main list (from 1), 0 when not from a grid
    int64_t cle = 0; // K_PRIMAIRE
    QString sport, lieu;
    QString date;         // K_DATE_PERF as stored, "AAAA-MM-JJ HH:MM:SS"
    int64_t temps = 0;    // tenths of a second
    int64_t distance = 0; // metres
    int64_t fcMax = 0;
    int64_t kcal = 0;
    int64_t montee = 0; // climb of the stored track, metres
    int32_t couleur = 0; // T_COULEUR: the type's colour, red + 256 × green + 65 536 × blue
    bool couleurConnue = false; // T_COULEUR is given (the outing has a type)
    // The year of the date, 0 when it cannot be read.
    int annee() const;
};

// The value of an outing for a record: metres, tenths, hundredths of km/h
// (rounded, halves up; 0 below the speed's minimum distance or time),
// metres, beats per minute, kilocalories.
int64_t ValeurRecord(GenreRecord genre, const SortieRecord& sortie);

struct Record {
    GenreRecord genre = GenreRecord::Distance;
    int64_t valeur = 0; // as ValeurRecord
    size_t sortie = 0;  // index of the outing in the list given
};

// The records of one sport, or overall (sport empty), in GenresRecord order;
// only the records that exist.
struct RecordsGroupe {
    QString sport;
    std::vector<Record> records;
};

// The records of the outings of the year given (all years without one):
// one group overall, or with parSport one group per sport in French order.
std::vector<RecordsGroupe> CalculeRecords(const std::vector<SortieRecord>& sorties, bool parSport,
                                          std::optional<int> annee = std::nullopt);

// The years the outings have, the latest first.
std::vector<int> AnneesDesSorties(const std::vector<SortieRecord>& sorties);

// The value as strivon-cli prints it: a whole number, the speed with two
// decimals and a point ("12.50").
QString TexteValeurRecord(GenreRecord genre, int64_t valeur);

// The value as the lists show it, in their units (nautical with `nautique`):
// « 80.0 km », « 02:00:00 0' », « 40 km/h », « 24 m », « 185 pul/min »,
// « 900 kcal ».
QString TexteAfficheRecord(GenreRecord genre, int64_t valeur, bool nautique);

// An outing as the status lines of the calendar and the map describe it:
// « sam. 1 juin 2024 08:05 - Vélo - Lyon : 10,005 km en 01:00:00 0' »
// (nautical miles with `nautique`).
QString DescriptionSortie(const SortieRecord& sortie, bool nautique);

// The outings of a main-list grid's rows (its columns found by field name),
// without their climb.
std::vector<SortieRecord> SortiesDeLaGrille(const GrilleDonnees& grille);

// The climb of each outing from its stored track (K_GPS), with the climb
// rule of the selected performance (CalculCumuls). The tracks are read one
// at a time; a track text that cannot be read counts no climb. Throws the
// database's errors.
void LitMontees(Database& db, std::vector<SortieRecord>& sorties);

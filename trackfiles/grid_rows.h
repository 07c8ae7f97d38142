#pragma once
// The rows of the main performance list as the exports read them: each row's
// texts as they come from the database. The main list provides them through
// LignesGrille; VecteurLignes holds them in memory (tests, command line).
#include <QDateTime>
#include <QString>

#include <vector>

struct LigneGrille {
    QDateTime datePerf; // K_DATE_PERF
    QString temps;      // K_TEMPS, tenths of a second, as written
    QString distance;   // K_DISTANCE, metres, as written
    QString vitMax;     // K_VITMAX as written; empty or "0": none
    QString gps;        // K_GPS track text ("lat,long,alt;" per point)
    QString waypoint;   // K_WAYPOINT waypoint text; empty for NULL
};

class LignesGrille {
public:
    virtual ~LignesGrille() = default;
    virtual int nombreLignes() const = 0;
    // Row i in grid order, from 1.
    virtual LigneGrille ligne(int i) const = 0;
};

class VecteurLignes : public LignesGrille {
public:
    VecteurLignes() = default;
    explicit VecteurLignes(std::vector<LigneGrille> lignes) : m_lignes(std::move(lignes)) {}
    int nombreLignes() const override { return int(m_lignes.size()); }
    LigneGrille ligne(int i) const override { return m_lignes.at(size_t(i - 1)); }

private:
    std::vector<LigneGrille> m_lignes;
};

// The values of the main list's selected row that a pre-formatted file name
// can hold.
struct LignePreformatage {
    QString sport;      // column 1
    QString lieu;       // column 2
    QString sousLieu;   // column 3
    QDateTime datePerf; // column 6
};

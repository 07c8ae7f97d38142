#pragma once
// What the elements of a GPX file mean, whichever XML parser reads it: the
// program's own GPX 1.0 files and those of other programs: GPX 1.1,
// namespaces and prefixes, extensions, several track segments, tracks
// without a name, routes, waypoints, the times and heart rates of the
// points, and the heart-rate tracks that give a duration.
#include "trackfiles/releves_points.h"
#include "trackfiles/track_readers.h"
#include "trackfiles/xml_evenements.h"

#include <optional>
#include <vector>

class ElementsGPX final : public EvenementsXML {
public:
    explicit ElementsGPX(LectureEnv& env);

    void debutElement(QStringView nom, const AttributsXML& attributs, qint64 position) override;
    void finElement() override;
    bool dansTexte() const override { return m_texte != Texte::Aucun; }
    void texte(QStringView texte) override;

    // Once the whole file is read: the performances assembled from the
    // tracks, heart-rate tracks and waypoints found, with their distances
    // (the wait panel shown); nothing when Stop was pressed.
    std::optional<PerformanceList> finir();

private:
    enum class Element {
        Autre,
        Gpx,
        Metadata,
        Trace,    // <trk> or <rte>
        Point,    // <trkpt> or <rtept>
        Waypoint, // <wpt>
        FcTrace,  // a heart-rate track
    };

    // <name>, <ele>, <time> and a point's heart rate (<hr>, whatever its
    // prefix: gpxtpx:, ns3:, none): their whole content is their text, child
    // elements included.
    enum class Texte {
        Aucun,
        Nom,
        Altitude,
        Temps,
        Frequence,
    };

    struct TraceLue {
        qint64 debut = 0; // position in the file, to find the heart-rate track after it
        QString nom;
        bool aNom = false;
        GpsTable points{4};
        RelevesPoints releves;
    };

    struct FcLue {
        qint64 debut = 0;
        QString premier;
        QString dernier;
    };

    struct WaypointLu {
        int32_t lat = 0;
        int32_t lon = 0;
        QString nom;
    };

    Element parent() const { return m_pile.empty() ? Element::Autre : m_pile.back(); }

    Element element(QStringView nom, const AttributsXML& attributs, qint64 position);
    // The text of <name>, <ele> or <time> is gathered as the reader goes
    // through its content, and used at its end.
    void debutTexte(Texte texte);
    void finTexte();
    Element debutTrace(qint64 position);
    void coordonnees(const AttributsXML& attributs, int32_t& lat, int32_t& lon) const;
    void debutPoint(const AttributsXML& attributs);
    void debutWaypoint(const AttributsXML& attributs);
    void frequenceCardiaque(const AttributsXML& attributs);
    void finPoint();
    PerformanceList assembler();
    Performance performance(TraceLue& t, size_t& fcSuivante) const;

    LectureEnv& m_env;
    const BornesTemps m_bornes;
    std::vector<Element> m_pile;
    std::vector<TraceLue> m_traces;
    std::vector<RelevesPoints> m_releves; // those of each performance assembled
    std::vector<FcLue> m_fcs;
    std::vector<WaypointLu> m_waypoints;
    QString m_tempsDuFichier;
    bool m_dansTrace = false;
    TraceLue m_trace;
    bool m_pointOuvert = false;
    int32_t m_pointLat = 0, m_pointLon = 0, m_pointAlt = 0;
    bool m_pointAAltitude = false;
    QString m_pointTemps; // its last <time>, the buffer kept from one point to the next
    bool m_pointATemps = false;
    std::optional<int32_t> m_pointFrequence;
    WaypointLu m_waypoint;
    Texte m_texte = Texte::Aucun;
    int m_profondeurTexte = 0; // elements open inside it, itself included
    QString m_valeur;          // its text so far, the buffer kept from one to the next
    bool m_valeurLue = false;  // some text was found: without any, a name is null
};

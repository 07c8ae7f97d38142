// The KML reader, on an XML reader: the program's own files (one placemark
// with a LineString, one "longitude,latitude,altitude" per line) and those of
// other programs: KML 2.0 to 2.2, namespaces and prefixes, coordinates spread
// over one line, gx:Track with the times of its points, several placemarks,
// point placemarks as waypoints.
#include "trackfiles/releves_points.h"
#include "trackfiles/track_readers.h"
#include "trackfiles/track_values.h"
#include "trackfiles/xml_morceaux.h"

#include <QBuffer>

#include <algorithm>
#include <limits>
#include <vector>

namespace {
enum class Element { Autre, Placemark, LineString, Point, Track };

Element classer(QStringView nom) {
    if (MemeNomXML(nom, QLatin1StringView("Placemark")))
        return Element::Placemark;
    if (MemeNomXML(nom, QLatin1StringView("LineString")))
        return Element::LineString;
    if (MemeNomXML(nom, QLatin1StringView("Point")))
        return Element::Point;
    if (MemeNomXML(nom, QLatin1StringView("Track")))
        return Element::Track;
    return Element::Autre;
}

bool estBlanc(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

struct PlacemarkLu {
    QString nom;
    QString description;
    QString quand; // the first <when> (time stamp, or the track's first instant)
    bool aNom = false;
    bool aDescription = false;
    GpsTable points{4};
    RelevesPoints releves;
    int debutTrack = 0; // points before the gx:Track being read: its n-th <when> is that of
    int quandTrack = 0; // point debutTrack + n; the <when>s of that track so far
    int prevus = 0;     // rows reserved in points
    bool aPoint = false;
    int32_t pointLat = 0;
    int32_t pointLon = 0;
};

// A tuple without its altitude has none (not 0 m): it takes its neighbours'
// once the distances are known (AppliquerReleves), and a line where no tuple
// has one is a track without altitudes.
void ajouterPoint(GpsTable& t, RelevesPoints* releves, QStringView lon, QStringView lat,
                  QStringView alt) {
    const int32_t la = LitCoordonnee(lat);
    const int32_t lo = LitCoordonnee(lon);
    const bool sansAltitude = alt.trimmed().isEmpty();
    const int32_t al = sansAltitude ? 0 : LitAltitude(alt);
    const int r = t.addRow();
    t.setValue(1, r, la);
    t.setValue(2, r, lo);
    t.setValue(3, r, al);
    if (sansAltitude && releves)
        releves->sansAltitude.push_back(r);
}

// Calls f(longitude, latitude, altitude) for each tuple of a <coordinates>
// text. Tuples are separated by blanks or line ends; their values by ",",
// which may have blanks around it. With garderDernier (more text may follow),
// the last tuple is not given: the result is where it starts (the end of the
// text when there is none).
template <typename F> qsizetype pourChaqueTuple(QStringView texte, bool garderDernier, F&& f) {
    const auto emettre = [&](qsizetype debut, qsizetype fin) {
        const QStringView tuple = texte.mid(debut, fin - debut);
        QStringView champs[3];
        qsizetype a = 0;
        for (int k = 0; k < 3 && a <= tuple.size(); ++k) {
            qsizetype v = tuple.indexOf(u',', a);
            if (v < 0)
                v = tuple.size();
            champs[k] = tuple.mid(a, v - a);
            a = v + 1;
        }
        f(champs[0], champs[1], champs[2]);
    };
    qsizetype debutTuple = -1;
    qsizetype finTuple = -1;
    bool finitParVirgule = false;
    qsizetype i = 0;
    while (i < texte.size()) {
        while (i < texte.size() && estBlanc(texte[i]))
            ++i;
        if (i == texte.size())
            break;
        const qsizetype a = i;
        while (i < texte.size() && !estBlanc(texte[i]))
            ++i;
        if (debutTuple >= 0 && !finitParVirgule && texte[a] != u',') {
            emettre(debutTuple, finTuple);
            debutTuple = -1;
        }
        if (debutTuple < 0)
            debutTuple = a;
        finTuple = i;
        finitParVirgule = texte[i - 1] == u',';
    }
    if (debutTuple >= 0) {
        if (garderDernier)
            return debutTuple;
        emettre(debutTuple, finTuple);
    }
    return texte.size();
}

// The tuples of the <coordinates> element just opened, up to its end, read
// piece by piece as the XML reader gives its text (XmlEnMorceaux cuts a long
// text into pieces): a track of millions of points is never held whole.
template <typename F> void lireCoordonnees(QXmlStreamReader& xml, F&& f) {
    QString reste; // the last tuple of the text so far, which the next may go on
    int profondeur = 1;
    while (profondeur > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++profondeur;
            break;
        case QXmlStreamReader::EndElement:
            --profondeur;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (reste.isEmpty()) {
                const QStringView texte = xml.text();
                reste = texte.mid(pourChaqueTuple(texte, true, f)).toString();
            } else {
                reste += xml.text();
                reste.remove(0, pourChaqueTuple(reste, true, f));
            }
            break;
        default:
            break;
        }
    }
    pourChaqueTuple(reste, false, f);
}

// "longitude latitude altitude" of a gx:coord.
void ajouterCoord(PlacemarkLu& p, QStringView texte) {
    QStringView champs[3];
    int k = 0;
    qsizetype i = 0;
    while (k < 3 && i < texte.size()) {
        while (i < texte.size() && estBlanc(texte[i]))
            ++i;
        const qsizetype a = i;
        while (i < texte.size() && !estBlanc(texte[i]))
            ++i;
        if (i > a)
            champs[k++] = texte.mid(a, i - a);
    }
    ajouterPoint(p.points, &p.releves, champs[0], champs[1], champs[2]);
}

struct Document {
    // The first <name> of the file, the first <description> after it and the
    // next <name>: the dates the file gives when its placemarks give none.
    QStringList datesDuDocument;
    bool vuNom = false;
    bool vuDescriptionApresNom = false;
    int noms = 0;
};

// None when the file gives none: never an invented date.
QDateTime dateDu(const PlacemarkLu& p, const Document& doc, const BornesTemps& bornes) {
    if (p.aNom)
        if (const QDateTime d = LireDateNom(p.nom); d.isValid())
            return d;
    if (p.aDescription)
        if (const QDateTime d = LireDateNom(p.description); d.isValid())
            return d;
    if (p.releves.premiereDate.isValid())
        return p.releves.premiereDate;
    if (const auto t = LireTempsUtilisable(p.quand, bornes))
        return DateLocale(*t);
    for (const QString& texte : doc.datesDuDocument)
        if (const QDateTime d = LireDateNom(texte); d.isValid())
            return d;
    return {};
}

// Room for the points of a line as it grows. A line of millions of points
// would be copied each time its table doubles, holding it twice for a moment:
// from the share of the file read since the line began, its whole count is
// foreseen and reserved at once (pages not yet written take no memory).
class PrevisionPoints {
public:
    explicit PrevisionPoints(const QIODevice& fichier) : m_fichier(fichier) {}

    void debutLigne() { m_debut = m_fichier.pos(); }
    // Before a point is added to the table.
    void avantAjout(PlacemarkLu& p) const {
        const int lus = p.points.rows();
        if (lus < p.prevus)
            return;
        const qint64 parcouru = m_fichier.pos() - m_debut;
        const qint64 reste = m_fichier.size() - m_debut;
        double prevus = lus * 1.5 + 1024;
        if (parcouru > 0 && reste > parcouru)
            prevus = std::max(prevus, double(lus) * double(reste) / double(parcouru) * 1.05 + 1024);
        p.prevus = int(std::min(prevus, double(std::numeric_limits<int>::max() / 8)));
        p.points.reserveRows(p.prevus);
    }
    // At the end of a line: a table given much more room than it took (a
    // file of several lines) gives the rest back.
    static void finLigne(PlacemarkLu& p) {
        const int n = p.points.rows();
        if (p.prevus <= n + n / 4 + 1024)
            return;
        GpsTable juste(4);
        juste.reserveRows(n);
        juste.setRows(n);
        for (int i = 1; i <= n; ++i)
            for (int c = 1; c <= 3; ++c)
                juste.setValue(c, i, p.points.value(c, i));
        p.points = std::move(juste);
        p.prevus = n;
    }

private:
    const QIODevice& m_fichier;
    qint64 m_debut = 0;
};

// One reading: the XML reader's events, each element to its handler, then
// the performances assembled from what the placemarks held.
class LectureKML {
public:
    LectureKML(QIODevice& fichier, LectureEnv& env)
        : m_env(env), m_bornes(env.maintenant), m_prevision(fichier) {
        m_relais = DonnerFichierXML(m_xml, fichier);
        // A long <coordinates> text comes in pieces (see XmlEnMorceaux).
        m_morceaux = std::make_unique<XmlEnMorceaux>(*m_xml.device());
        m_xml.setDevice(m_morceaux.get());
        m_xml.setNamespaceProcessing(false); // tolerate prefixes their file forgot to declare
    }

    std::optional<PerformanceList> lire();

private:
    Element parent() const { return m_pile.empty() ? Element::Autre : m_pile.back(); }
    bool dansPlacemark() const { return m_courant == &m_enCours; }

    void finElement();
    void debutElement(QStringView nom);
    void nomOuDescription(bool estNom);
    void coordonnees();
    void instant(bool quand);
    void coordTrack();
    PerformanceList assembler();

    LectureEnv& m_env;
    const BornesTemps m_bornes;
    QXmlStreamReader m_xml;
    std::unique_ptr<QIODevice> m_relais;
    std::unique_ptr<XmlEnMorceaux> m_morceaux;
    PrevisionPoints m_prevision;
    std::vector<Element> m_pile;
    std::vector<PlacemarkLu> m_lus;
    std::vector<RelevesPoints> m_releves; // those of each performance assembled
    PlacemarkLu m_horsPlacemark; // coordinates found outside any placemark
    PlacemarkLu m_enCours;
    PlacemarkLu* m_courant = &m_horsPlacemark;
    Document m_doc;
};

std::optional<PerformanceList> LectureKML::lire() {
    m_env.ligne = 20;
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType jeton = m_xml.readNext();
        if (jeton == QXmlStreamReader::EndElement)
            finElement();
        else if (jeton == QXmlStreamReader::StartElement)
            debutElement(NomLocalXML(m_xml.qualifiedName()));
    }
    if (m_xml.hasError())
        throw ErreurXML(m_xml);
    m_lus.push_back(std::move(m_horsPlacemark));

    m_env.ligne = 40;
    PerformanceList perfs = assembler();
    m_env.ligne = 60;
    for (size_t i = 0; i < perfs.size(); ++i) {
        Performance& perf = perfs[i];
        if (!CalculerDistances(perf, QStringLiteral("Décodage du fichier KML"), m_env))
            return std::nullopt;
        AppliquerReleves(perf, m_releves[i]);
        perf.VitMoy = VitesseMoyenne(perf.Distance, perf.Temps);
    }
    return perfs;
}

void LectureKML::finElement() {
    if (m_pile.empty())
        return;
    if (m_pile.back() == Element::Placemark && dansPlacemark()) {
        m_lus.push_back(std::move(m_enCours));
        m_courant = &m_horsPlacemark;
    }
    m_pile.pop_back();
}

void LectureKML::debutElement(QStringView nom) {
    const bool estNom = MemeNomXML(nom, QLatin1StringView("name"));
    if (estNom || MemeNomXML(nom, QLatin1StringView("description")))
        return nomOuDescription(estNom);
    if (MemeNomXML(nom, QLatin1StringView("coordinates")))
        return coordonnees();
    if (const bool quand = MemeNomXML(nom, QLatin1StringView("when"));
        quand || MemeNomXML(nom, QLatin1StringView("begin")))
        return instant(quand);
    if (MemeNomXML(nom, QLatin1StringView("coord")) && parent() == Element::Track)
        return coordTrack();
    const Element e = classer(nom);
    if (e == Element::Placemark) {
        if (dansPlacemark()) // placemarks do not nest; the outer one ends here
            m_lus.push_back(std::move(m_enCours));
        m_enCours = PlacemarkLu();
        m_courant = &m_enCours;
    } else if (e == Element::Track) {
        m_courant->debutTrack = m_courant->points.rows();
        m_courant->quandTrack = 0;
    }
    m_pile.push_back(e);
}

// A placemark's first name and description give its date; the file's first
// name, the description after it and the next name give the file's.
void LectureKML::nomOuDescription(bool estNom) {
    const bool duPlacemark = parent() == Element::Placemark;
    const QString valeur = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (duPlacemark && estNom && !m_courant->aNom) {
        m_courant->nom = valeur;
        m_courant->aNom = true;
    } else if (duPlacemark && !estNom && !m_courant->aDescription) {
        m_courant->description = valeur;
        m_courant->aDescription = true;
    }
    if (estNom && m_doc.noms < 2) {
        ++m_doc.noms;
        m_doc.vuNom = true;
        m_doc.datesDuDocument.append(valeur);
    } else if (!estNom && m_doc.vuNom && !m_doc.vuDescriptionApresNom && m_doc.noms < 2) {
        m_doc.vuDescriptionApresNom = true;
        m_doc.datesDuDocument.append(valeur);
    }
}

// The points of a line, read as they come; the first tuple of a point
// placemark, its waypoint.
void LectureKML::coordonnees() {
    const Element p = parent();
    m_env.ligne = 30;
    if (p == Element::LineString) {
        m_prevision.debutLigne();
        PlacemarkLu& lu = *m_courant;
        lireCoordonnees(m_xml, [&](QStringView lon, QStringView lat, QStringView alt) {
            m_prevision.avantAjout(lu);
            ajouterPoint(lu.points, &lu.releves, lon, lat, alt);
        });
        PrevisionPoints::finLigne(lu);
        m_env.ligne = 20;
        return;
    }
    const QString valeur = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (p == Element::Point && dansPlacemark() && !m_courant->aPoint) {
        GpsTable un{4};
        pourChaqueTuple(valeur, false, [&](QStringView lon, QStringView lat, QStringView alt) {
            if (un.empty())
                ajouterPoint(un, nullptr, lon, lat, alt);
        });
        if (!un.empty()) {
            m_courant->aPoint = true;
            m_courant->pointLat = un.value(1, 1);
            m_courant->pointLon = un.value(2, 1);
        }
    }
    m_env.ligne = 20;
}

// A time stamp's or time span's instant; in a gx:Track, the time of its
// point of the same rank.
void LectureKML::instant(bool quand) {
    const bool duTrack = quand && parent() == Element::Track;
    const QString valeur = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (m_courant->quand.isEmpty())
        m_courant->quand = valeur.trimmed();
    if (duTrack) {
        PlacemarkLu& p = *m_courant;
        p.releves.ajouterTemps(p.debutTrack + ++p.quandTrack, valeur, m_bornes);
    }
}

void LectureKML::coordTrack() {
    m_env.ligne = 30;
    const QString valeur = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
    m_prevision.avantAjout(*m_courant);
    ajouterCoord(*m_courant, valeur);
    m_env.ligne = 20;
}

// One performance per placemark with a line; the point placemarks become
// waypoints of the last one.
PerformanceList LectureKML::assembler() {
    // A placemark's point is a waypoint only when the placemark holds no line;
    // told before the lines are moved into their performances.
    std::vector<bool> waypoint(m_lus.size());
    for (size_t i = 0; i < m_lus.size(); ++i)
        waypoint[i] = m_lus[i].aPoint && m_lus[i].points.empty();
    PerformanceList perfs;
    for (PlacemarkLu& p : m_lus) {
        if (p.points.empty())
            continue;
        PrevisionPoints::finLigne(p);
        Performance perf;
        perf.DatePerf = dateDu(p, m_doc, m_bornes);
        perf.tabGPS = std::move(p.points);
        perf.NbPoints = perf.tabGPS.rows();
        perfs.push_back(std::move(perf));
        m_releves.push_back(std::move(p.releves));
    }
    if (!perfs.empty()) {
        m_env.ligne = 50;
        for (size_t i = 0; i < m_lus.size(); ++i)
            if (waypoint[i])
                AjouterWaypointLu(perfs.back(), m_lus[i].pointLat, m_lus[i].pointLon,
                                  m_lus[i].nom.trimmed());
    }
    return perfs;
}
} // namespace

std::optional<PerformanceList> LireKML(const QByteArray& octets, LectureEnv& env) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    return LireKML(tampon, env);
}

std::optional<PerformanceList> LireKML(QIODevice& fichier, LectureEnv& env) {
    env.ligne = 10;
    LectureKML lecture(fichier, env);
    return lecture.lire();
}

// The KML reader, on an XML reader: the program's own files (one placemark
// with a LineString, one "longitude,latitude,altitude" per line) and those of
// other programs: KML 2.0 to 2.2, namespaces and prefixes, coordinates spread
// over one line, gx:Track, several placemarks, point placemarks as waypoints.
#include "trackfiles/track_readers.h"
#include "trackfiles/track_values.h"

#include <QBuffer>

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
    bool aPoint = false;
    int32_t pointLat = 0;
    int32_t pointLon = 0;
};

void ajouterPoint(GpsTable& t, QStringView lon, QStringView lat, QStringView alt) {
    const int32_t la = LitCoordonnee(lat);
    const int32_t lo = LitCoordonnee(lon);
    const int32_t al = LitAltitude(alt);
    const int r = t.addRow();
    t.setValue(1, r, la);
    t.setValue(2, r, lo);
    t.setValue(3, r, al);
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

// The tuples of the <coordinates> element just opened, up to its end. Its text
// is taken as the XML reader gives it, without a copy of the whole: a track
// of millions of points is one such text.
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
void ajouterCoord(GpsTable& t, QStringView texte) {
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
    ajouterPoint(t, champs[0], champs[1], champs[2]);
}

struct Document {
    // The first <name> of the file, the first <description> after it and the
    // next <name>: the dates the file gives when its placemarks give none.
    QStringList datesDuDocument;
    bool vuNom = false;
    bool vuDescriptionApresNom = false;
    int noms = 0;
};

QDateTime dateDu(const PlacemarkLu& p, const Document& doc, const QDateTime& maintenant) {
    if (p.aNom)
        if (const QDateTime d = LireDateNom(p.nom); d.isValid())
            return d;
    if (p.aDescription)
        if (const QDateTime d = LireDateNom(p.description); d.isValid())
            return d;
    if (const QDateTime d = LireDateTexte(p.quand); d.isValid())
        return d;
    for (const QString& texte : doc.datesDuDocument)
        if (const QDateTime d = LireDateNom(texte); d.isValid())
            return d;
    return maintenant;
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
    QXmlStreamReader xml;
    const std::unique_ptr<QIODevice> relais = DonnerFichierXML(xml, fichier);
    xml.setNamespaceProcessing(false); // tolerate prefixes their file forgot to declare
    std::vector<Element> pile;
    std::vector<PlacemarkLu> lus;
    PlacemarkLu horsPlacemark; // coordinates found outside any placemark
    PlacemarkLu enCours;
    PlacemarkLu* courant = &horsPlacemark;
    Document doc;

    const auto parent = [&] { return pile.empty() ? Element::Autre : pile.back(); };
    const auto dansPlacemark = [&] { return courant == &enCours; };

    env.ligne = 20;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType jeton = xml.readNext();
        if (jeton == QXmlStreamReader::EndElement) {
            if (!pile.empty()) {
                if (pile.back() == Element::Placemark && dansPlacemark()) {
                    lus.push_back(std::move(enCours));
                    courant = &horsPlacemark;
                }
                pile.pop_back();
            }
            continue;
        }
        if (jeton != QXmlStreamReader::StartElement)
            continue;
        const QStringView nom = NomLocalXML(xml.qualifiedName());
        const bool estNom = MemeNomXML(nom, QLatin1StringView("name"));
        if (estNom || MemeNomXML(nom, QLatin1StringView("description"))) {
            const bool duPlacemark = parent() == Element::Placemark;
            const QString valeur = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (duPlacemark && estNom && !courant->aNom) {
                courant->nom = valeur;
                courant->aNom = true;
            } else if (duPlacemark && !estNom && !courant->aDescription) {
                courant->description = valeur;
                courant->aDescription = true;
            }
            if (estNom && doc.noms < 2) {
                ++doc.noms;
                doc.vuNom = true;
                doc.datesDuDocument.append(valeur);
            } else if (!estNom && doc.vuNom && !doc.vuDescriptionApresNom && doc.noms < 2) {
                doc.vuDescriptionApresNom = true;
                doc.datesDuDocument.append(valeur);
            }
            continue;
        }
        if (MemeNomXML(nom, QLatin1StringView("coordinates"))) {
            const Element p = parent();
            env.ligne = 30;
            if (p == Element::LineString) {
                lireCoordonnees(xml, [&](QStringView lon, QStringView lat, QStringView alt) {
                    ajouterPoint(courant->points, lon, lat, alt);
                });
                env.ligne = 20;
                continue;
            }
            const QString valeur = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (p == Element::Point && dansPlacemark() && !courant->aPoint) {
                GpsTable un{4};
                pourChaqueTuple(valeur, false,
                                [&](QStringView lon, QStringView lat, QStringView alt) {
                                    if (un.empty())
                                        ajouterPoint(un, lon, lat, alt);
                                });
                if (!un.empty()) {
                    courant->aPoint = true;
                    courant->pointLat = un.value(1, 1);
                    courant->pointLon = un.value(2, 1);
                }
            }
            env.ligne = 20;
            continue;
        }
        if (MemeNomXML(nom, QLatin1StringView("when")) ||
            MemeNomXML(nom, QLatin1StringView("begin"))) {
            const QString valeur = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (courant->quand.isEmpty())
                courant->quand = valeur.trimmed();
            continue;
        }
        if (MemeNomXML(nom, QLatin1StringView("coord")) && parent() == Element::Track) {
            env.ligne = 30;
            ajouterCoord(courant->points,
                         xml.readElementText(QXmlStreamReader::IncludeChildElements));
            env.ligne = 20;
            continue;
        }
        const Element e = classer(nom);
        if (e == Element::Placemark) {
            if (dansPlacemark()) // placemarks do not nest; the outer one ends here
                lus.push_back(std::move(enCours));
            enCours = PlacemarkLu();
            courant = &enCours;
        }
        pile.push_back(e);
    }
    if (xml.hasError())
        throw ErreurXML(xml);
    lus.push_back(std::move(horsPlacemark));

    env.ligne = 40;
    // A placemark's point is a waypoint only when the placemark holds no line;
    // told before the lines are moved into their performances.
    std::vector<bool> waypoint(lus.size());
    for (size_t i = 0; i < lus.size(); ++i)
        waypoint[i] = lus[i].aPoint && lus[i].points.empty();
    PerformanceList perfs;
    for (PlacemarkLu& p : lus) {
        if (p.points.empty())
            continue;
        Performance perf;
        perf.DatePerf = dateDu(p, doc, env.maintenant);
        perf.tabGPS = std::move(p.points);
        perf.NbPoints = perf.tabGPS.rows();
        perfs.push_back(std::move(perf));
    }
    if (!perfs.empty()) {
        env.ligne = 50;
        for (size_t i = 0; i < lus.size(); ++i)
            if (waypoint[i])
                AjouterWaypointLu(perfs.back(), lus[i].pointLat, lus[i].pointLon,
                                  lus[i].nom.trimmed());
    }
    env.ligne = 60;
    for (Performance& perf : perfs)
        if (!CalculerDistances(perf, QStringLiteral("Décodage du fichier KML"), env))
            return std::nullopt;
    return perfs;
}

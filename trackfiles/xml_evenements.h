#pragma once
// What an XML reader hands to the logic of a file format, whichever parser
// read the file: the start of an element with its attributes, its end, and
// the text of the elements whose whole content is their text. The GPX logic
// is written once against these events; expat feeds them on the usual road
// (xml_expat.h), QXmlStreamReader when expat gives up (ParcourirXmlQt).
#include <QLatin1StringView>
#include <QStringView>
#include <QXmlStreamReader>

// The attributes of the element just started.
class AttributsXML {
public:
    // The value of the first attribute whose local name ("lat" of "x:lat")
    // is nom, whatever its case; empty when there is none. The view holds
    // until the next call.
    virtual QStringView valeur(QLatin1StringView nom) const = 0;

protected:
    ~AttributsXML() = default;
};

class EvenementsXML {
public:
    // nom is the qualified name, as written ("gpxtpx:hr"). position grows
    // with the file order of the start tags; it is only compared with the
    // other positions of the same reading.
    virtual void debutElement(QStringView nom, const AttributsXML& attributs, qint64 position) = 0;
    virtual void finElement() = 0;
    // True inside an element whose whole content is gathered as text: only
    // then are texts handed over.
    virtual bool dansTexte() const = 0;
    virtual void texte(QStringView texte) = 0;

protected:
    ~EvenementsXML() = default;
};

// The events of QXmlStreamReader, namespaces not processed, until the end of
// the document or its first error (left in xml: the caller raises it). An
// error inside a text element ends the elements open in it one at a time,
// each asking the reader once more (which, at a file that breaks off, looks
// for the rest again and may move the position it reports); the text read
// until then is used as at the element's end, and may be refused before the
// file.
void ParcourirXmlQt(QXmlStreamReader& xml, EvenementsXML& evenements);

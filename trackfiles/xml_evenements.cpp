/*
 * Turns the token stream of QXmlStreamReader into EvenementsXML calls, so the format logic sees
 * the same events as with expat. Start and end tags go straight through. Attributes are wrapped so
 * that they are fetched only if the logic asks for them. Texts are passed on only inside a text
 * element.
 */
#include "trackfiles/xml_evenements.h"

#include "trackfiles/track_readers.h"

namespace {
// The attributes of the reader's current start element, asked for only by
// the elements that use them.
class AttributsQt final : public AttributsXML {
public:
    explicit AttributsQt(const QXmlStreamReader& xml) : m_xml(xml) {}

    QStringView valeur(QLatin1StringView nom) const override {
        // The attributes are copied from the reader once, on the first request, and then reused.
        // The members are mutable because valeur is const.
        if (!m_lus) {
            m_attributs = m_xml.attributes();
            m_lus = true;
        }
        return AttributXML(m_attributs, nom);
    }

private:
    const QXmlStreamReader& m_xml;
    mutable QXmlStreamAttributes m_attributs;
    mutable bool m_lus = false;
};
} // namespace

void ParcourirXmlQt(QXmlStreamReader& xml, EvenementsXML& evenements) {
    xml.setNamespaceProcessing(false); // tolerate prefixes their file forgot to declare
    for (;;) {
        // While a text element is open the loop goes on even at the end, so that each further
        // readNext, still Invalid, closes one more open element.
        if (!evenements.dansTexte() && xml.atEnd())
            break;
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            evenements.debutElement(xml.qualifiedName(), AttributsQt(xml), xml.characterOffset());
            break;
        case QXmlStreamReader::EndElement:
            evenements.finElement();
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (evenements.dansTexte() && !xml.text().isEmpty())
                evenements.texte(xml.text());
            break;
        case QXmlStreamReader::Invalid:
            // An error inside a text element closes that element with the text read so far. The
            // error stays in xml for the caller to raise.
            if (evenements.dansTexte())
                evenements.finElement();
            break;
        default:
            break;
        }
    }
}

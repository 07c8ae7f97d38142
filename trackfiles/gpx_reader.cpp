// The GPX reader: the file's XML read by expat as it is read, or by
// QXmlStreamReader when expat gives up (xml_expat.h), the elements' meaning
// in one place for both (gpx_elements.h).
#include "trackfiles/gpx_reader.h"
#include "trackfiles/gpx_elements.h"
#include "trackfiles/xml_expat.h"

#include <QBuffer>

std::optional<PerformanceList> LireGPX(const QByteArray& octets, LectureEnv& env) {
    QBuffer tampon;
    tampon.setData(octets);
    tampon.open(QIODevice::ReadOnly);
    return LireGPX(tampon, env);
}

std::optional<PerformanceList> LireGPX(QIODevice& fichier, LectureEnv& env) {
    env.ligne = 10;
    // expat reads the file once; a device that cannot go back to its start
    // for a second reading goes to QXmlStreamReader at once.
    if (!fichier.isSequential()) {
        ElementsGPX elements(env);
        if (ParcourirXmlExpat(fichier, elements))
            return elements.finir();
        if (!fichier.seek(0))
            throw RuntimeError::accesFichier();
    }
    return LireGPXAvecQt(fichier, env);
}

std::optional<PerformanceList> LireGPXAvecQt(QIODevice& fichier, LectureEnv& env) {
    env.ligne = 10;
    QXmlStreamReader xml;
    const std::unique_ptr<QIODevice> relais = DonnerFichierXML(xml, fichier);
    ElementsGPX elements(env);
    ParcourirXmlQt(xml, elements);
    if (xml.hasError())
        throw ErreurXML(xml);
    return elements.finir();
}

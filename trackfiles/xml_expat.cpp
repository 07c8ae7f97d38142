#include "trackfiles/xml_expat.h"

#include "trackfiles/file_text.h"

#include <QString>
#include <QStringDecoder>

#include <expat.h>

#include <cstring>
#include <memory>

#include <strings.h>

namespace {
constexpr int kBlocLecture = 1 << 16;

bool lettreAscii(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char minusculeAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// An element or attribute name as QXmlStreamReader reads it without
// namespaces: ASCII (expat has checked that it is a name), and a colon only
// once, between a prefix and a local name that starts with a letter or "_".
// Its length in taille.
bool nomAscii(const char* nom, qsizetype& taille) {
    bool deuxPoints = false;
    qsizetype i = 0;
    for (; nom[i]; ++i) {
        const char c = nom[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
        if (c == ':') {
            if (deuxPoints || i == 0 || !(lettreAscii(nom[i + 1]) || nom[i + 1] == '_'))
                return false;
            deuxPoints = true;
        }
    }
    taille = i;
    return true;
}

// A processing instruction's target both readers take alike: a letter, then
// letters, digits, ".", "-" or "_"; none that starts as "xml" does.
bool cibleAscii(const char* cible) {
    if (!lettreAscii(cible[0]))
        return false;
    for (const char* c = cible; *c; ++c)
        if (!(lettreAscii(*c) || (*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '_'))
            return false;
    return !(minusculeAscii(cible[0]) == 'x' && minusculeAscii(cible[1]) == 'm' &&
             minusculeAscii(cible[2]) == 'l');
}

// UTF-8 bytes (checked by expat) into a buffer kept from one call to the next,
// as UTF-16: ASCII, nearly always, a character at a time. Otherwise a
// decoder that keeps a U+FEFF at the start (QString::fromUtf8 would drop it
// as a byte-order mark): in a text, it is a character like any other.
void versUtf16(const char* octets, qsizetype taille, QString& tampon) {
    tampon.resize(taille);
    char16_t* sortie = reinterpret_cast<char16_t*>(tampon.data());
    for (qsizetype i = 0; i < taille; ++i) {
        const auto c = static_cast<unsigned char>(octets[i]);
        if (c >= 0x80) {
            QStringDecoder utf8(QStringConverter::Utf8,
                                QStringConverter::Flag::Stateless |
                                    QStringConverter::Flag::ConvertInitialBom);
            tampon = utf8(QByteArrayView(octets, taille));
            return;
        }
        sortie[i] = c;
    }
}

// The local name of an attribute (its name checked by nomAscii) is nom,
// whatever the case of its letters.
bool memeNomLocal(const char* qualifie, QLatin1StringView nom) {
    const char* local = std::strrchr(qualifie, ':');
    local = local ? local + 1 : qualifie;
    for (qsizetype i = 0; i < nom.size(); ++i)
        if (!local[i] || minusculeAscii(local[i]) != minusculeAscii(nom.data()[i]))
            return false;
    return local[nom.size()] == 0;
}

// expat's attributes of the element being started: pairs of name and value.
class AttributsExpat final : public AttributsXML {
public:
    AttributsExpat(const XML_Char** attributs, QString& tampon)
        : m_attributs(attributs), m_tampon(tampon) {}

    QStringView valeur(QLatin1StringView nom) const override {
        for (const XML_Char** a = m_attributs; *a; a += 2)
            if (memeNomLocal(a[0], nom)) {
                versUtf16(a[1], qsizetype(std::strlen(a[1])), m_tampon);
                // An empty value is an empty text, not a missing attribute.
                return m_tampon.isEmpty() ? QStringView(u"") : QStringView(m_tampon);
            }
        return {};
    }

private:
    const XML_Char** m_attributs;
    QString& m_tampon;
};

struct LibererParseur {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

class LectureExpat {
public:
    explicit LectureExpat(EvenementsXML& evenements)
        : m_evenements(evenements), m_parseur(XML_ParserCreate(nullptr)) {}

    bool lire(QIODevice& fichier);

private:
    static LectureExpat& de(void* lecture) { return *static_cast<LectureExpat*>(lecture); }

    static void XMLCALL debut(void* lecture, const XML_Char* nom, const XML_Char** attributs);
    static void XMLCALL fin(void* lecture, const XML_Char* nom);
    static void XMLCALL texte(void* lecture, const XML_Char* texte, int taille);
    static void XMLCALL declaration(void* lecture, const XML_Char* version,
                                    const XML_Char* encodage, int autonome);
    static void XMLCALL typeDocument(void* lecture, const XML_Char* nom, const XML_Char* systeme,
                                     const XML_Char* public_, int sousEnsemble);
    static void XMLCALL instruction(void* lecture, const XML_Char* cible, const XML_Char* donnees);

    // Stops the parse; expat may still call a handler or two, which do nothing.
    void abandonner() {
        m_abandon = true;
        XML_StopParser(m_parseur.get(), XML_FALSE);
    }

    EvenementsXML& m_evenements;
    std::unique_ptr<XML_ParserStruct, LibererParseur> m_parseur;
    bool m_abandon = false;
    QString m_nom;    // the current element's name, as UTF-16
    QString m_valeur; // an attribute's value or a text, as UTF-16
};

bool LectureExpat::lire(QIODevice& fichier) {
    XML_Parser p = m_parseur.get();
    if (!p)
        return false;
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, debut, fin);
    XML_SetCharacterDataHandler(p, texte);
    XML_SetXmlDeclHandler(p, declaration);
    XML_SetStartDoctypeDeclHandler(p, typeDocument);
    XML_SetProcessingInstructionHandler(p, instruction);
    VerifUtf8 utf8;
    for (;;) {
        // Read straight into expat's buffer.
        void* tampon = XML_GetBuffer(p, kBlocLecture);
        if (!tampon)
            return false;
        const qint64 lu = fichier.read(static_cast<char*>(tampon), kBlocLecture);
        if (lu < 0 || !utf8.ajouter(QByteArrayView(static_cast<const char*>(tampon), lu)))
            return false;
        const bool dernier = lu == 0;
        if (XML_ParseBuffer(p, int(lu), dernier) != XML_STATUS_OK || m_abandon)
            return false;
        if (dernier)
            return utf8.finir();
    }
}

void XMLCALL LectureExpat::debut(void* lecture, const XML_Char* nom, const XML_Char** attributs) {
    LectureExpat& l = de(lecture);
    if (l.m_abandon)
        return;
    try {
        qsizetype taille = 0;
        for (const XML_Char** a = attributs; *a; a += 2)
            if (!nomAscii(*a, taille))
                return l.abandonner();
        if (!nomAscii(nom, taille))
            return l.abandonner();
        versUtf16(nom, taille, l.m_nom);
        l.m_evenements.debutElement(l.m_nom, AttributsExpat(attributs, l.m_valeur),
                                    XML_GetCurrentByteIndex(l.m_parseur.get()));
    } catch (...) {
        // The reading with QXmlStreamReader says what is wrong, as it would
        // have without expat.
        l.abandonner();
    }
}

void XMLCALL LectureExpat::fin(void* lecture, const XML_Char*) {
    LectureExpat& l = de(lecture);
    if (l.m_abandon)
        return;
    try {
        l.m_evenements.finElement();
    } catch (...) {
        l.abandonner();
    }
}

void XMLCALL LectureExpat::texte(void* lecture, const XML_Char* texte, int taille) {
    LectureExpat& l = de(lecture);
    if (l.m_abandon || !l.m_evenements.dansTexte())
        return;
    try {
        versUtf16(texte, taille, l.m_valeur);
        l.m_evenements.texte(l.m_valeur);
    } catch (...) {
        l.abandonner();
    }
}

void XMLCALL LectureExpat::declaration(void* lecture, const XML_Char* version,
                                       const XML_Char* encodage, int) {
    LectureExpat& l = de(lecture);
    if (!version || std::strcmp(version, "1.0") != 0 ||
        (encodage && strcasecmp(encodage, "UTF-8") != 0))
        l.abandonner();
}

void XMLCALL LectureExpat::typeDocument(void* lecture, const XML_Char*, const XML_Char*,
                                        const XML_Char*, int) {
    de(lecture).abandonner();
}

void XMLCALL LectureExpat::instruction(void* lecture, const XML_Char* cible, const XML_Char*) {
    if (!cibleAscii(cible))
        de(lecture).abandonner();
}
} // namespace

bool ParcourirXmlExpat(QIODevice& fichier, EvenementsXML& evenements) {
    return LectureExpat(evenements).lire(fichier);
}

#pragma once
// Hands an XML file to QXmlStreamReader so that a long text comes in pieces.
//
// QXmlStreamReader gathers a whole run of character data before it reports
// it: the <coordinates> of a long KML track, hundreds of megabytes, would be
// held whole (twice its size, as UTF-16). This relay reads the file a block
// at a time and puts an empty comment "<!---->" into every run of character
// data longer than a piece, just before a line end (or, on a long line,
// before a blank). The reader then reports the run as several texts of about
// a piece each, with comments between them; the element's text is unchanged,
// and so are the line numbers of the reader's error messages.
//
// The relay reads bytes in an encoding where "<", ">", quotes, blanks and
// line ends are the ASCII bytes (UTF-8, as DonnerFichierXML gives them).
// It follows tags with their quoted attribute values, comments, CDATA
// sections, processing instructions and declarations, so that it never
// writes inside any of them.
#include "trackfiles/relais_blocs.h"

class XmlEnMorceaux final : public RelaisParBlocs {
public:
    // Bytes of character data after which a comment is put at the next line
    // end; after twice as many without a line end, at the next blank.
    static constexpr qsizetype kMorceau = 1 << 16;

    explicit XmlEnMorceaux(QIODevice& source) : RelaisParBlocs(source) {}

protected:
    void transformer(QByteArrayView bloc) override;

private:
    enum class Etat {
        Texte,        // character data
        Chevron,      // just after "<"
        Balise,       // in a start or end tag
        Instruction,  // in "<?...?>"
        Exclamation,  // just after "<!"
        DebutComment, // just after "<!-"
        Commentaire,  // in "<!--...-->"
        CData,        // in "<![...]]>"
        Declaration,  // in "<!DOCTYPE ...>" and the like
    };

    // Copies one byte of the source to the output, following the markup.
    void suivre(char c);

    Etat m_etat = Etat::Texte;
    char m_guillemet = 0;  // the quote of an attribute value or literal being read
    int m_repetitions = 0; // "-", "]" or "?" just before, for the ends of markup
    int m_crochets = 0;    // "[" open in a declaration (a DOCTYPE's internal subset)
    qsizetype m_texte = 0; // bytes of character data since the last markup or comment
    char m_precedent = 0;
};

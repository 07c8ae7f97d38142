#include "trackfiles/xml_morceaux.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char kCommentaireVide[] = "<!---->";

bool estBlanc(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

void XmlEnMorceaux::transformer(QByteArrayView bloc) {
    m_sortie.reserve(bloc.size() + 64);
    const char* p = bloc.data();
    const char* const fin = p + bloc.size();
    const char* chevron = nullptr; // the next "<" of the block, or its end
    while (p < fin) {
        if (m_etat != Etat::Texte || m_texte >= kMorceau) {
            // Markup, or a piece of text whose comment is due: byte by byte.
            suivre(*p++);
            continue;
        }
        // Character data: copied at once up to the next markup or the end
        // of the piece.
        if (chevron < p) {
            chevron = static_cast<const char*>(std::memchr(p, '<', size_t(fin - p)));
            if (!chevron)
                chevron = fin;
        }
        const char* q = p + std::min<qsizetype>(chevron - p, kMorceau - m_texte);
        if (q > p) {
            m_sortie.append(p, q - p);
            m_texte += q - p;
            m_precedent = q[-1];
            p = q;
        }
        if (p == chevron && p < fin)
            suivre(*p++);
    }
}

void XmlEnMorceaux::suivre(char c) {
    switch (m_etat) {
    case Etat::Texte:
        if (c == '<') {
            m_etat = Etat::Chevron;
            m_texte = 0;
            break;
        }
        ++m_texte;
        // Before the line end (before the CR of a CR LF), so the comment
        // ends a line and no line is added or split.
        if ((m_texte > kMorceau && (c == '\r' || (c == '\n' && m_precedent != '\r'))) ||
            (m_texte > 2 * kMorceau && estBlanc(c))) {
            m_sortie.append(kCommentaireVide);
            m_texte = 0;
        }
        break;
    case Etat::Chevron:
        m_etat = c == '?' ? Etat::Instruction : c == '!' ? Etat::Exclamation : Etat::Balise;
        m_guillemet = 0;
        m_repetitions = 0;
        if (c == '>')
            m_etat = Etat::Texte; // "<>", not well-formed: the reader says so
        break;
    case Etat::Balise:
        if (m_guillemet) {
            if (c == m_guillemet)
                m_guillemet = 0;
        } else if (c == '"' || c == '\'') {
            m_guillemet = c;
        } else if (c == '>') {
            m_etat = Etat::Texte;
        }
        break;
    case Etat::Instruction:
        if (c == '>' && m_repetitions > 0)
            m_etat = Etat::Texte;
        m_repetitions = c == '?' ? 1 : 0;
        break;
    case Etat::Exclamation:
        m_crochets = 0;
        m_etat = c == '-' ? Etat::DebutComment : c == '[' ? Etat::CData : Etat::Declaration;
        if (c == '>')
            m_etat = Etat::Texte;
        break;
    case Etat::DebutComment:
        m_etat = c == '-' ? Etat::Commentaire : Etat::Declaration;
        m_repetitions = 0;
        break;
    case Etat::Commentaire:
        if (c == '>' && m_repetitions >= 2)
            m_etat = Etat::Texte;
        m_repetitions = c == '-' ? m_repetitions + 1 : 0;
        break;
    case Etat::CData:
        if (c == '>' && m_repetitions >= 2)
            m_etat = Etat::Texte;
        m_repetitions = c == ']' ? m_repetitions + 1 : 0;
        break;
    case Etat::Declaration:
        if (m_guillemet) {
            if (c == m_guillemet)
                m_guillemet = 0;
        } else if (c == '"' || c == '\'') {
            m_guillemet = c;
        } else if (c == '[') {
            ++m_crochets;
        } else if (c == ']') {
            m_crochets = std::max(0, m_crochets - 1);
        } else if (c == '>' && m_crochets == 0) {
            m_etat = Etat::Texte;
        }
        break;
    }
    m_sortie.append(c);
    m_precedent = c;
}

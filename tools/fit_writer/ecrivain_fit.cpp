/*
 * Builds a FIT byte stream in memory. definir appends a definition record and keeps its field list
 * under the local type, donnees appends a data record laid out by the definition stored there, and
 * brut appends bytes unchanged. A definition must therefore come before the data that use its
 * local type. fichier wraps the collected records in a 12- or 14-byte header and ends them with
 * the CRC.
 */
#include "tools/fit_writer/ecrivain_fit.h"

#include <cmath>

namespace {
// The protocol's CRC, computed four bits at a time with its published table.
constexpr uint16_t kCrcTable[16] = {0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00,
                                    0x2800, 0xE401, 0xA001, 0x6C00, 0x7800, 0xB401,
                                    0x5000, 0x9C01, 0x8801, 0x4400};

// Writes the low taille bytes of v, most significant first when big-endian. Fields wider than 8
// bytes get zero bytes past the eighth, which also keeps the shift below 64.
void ecrire(QByteArray& o, uint64_t v, int taille, bool grosBoutiste) {
    for (int i = 0; i < taille; ++i) {
        const int decalage = grosBoutiste ? 8 * (taille - 1 - i) : 8 * i;
        o += char(decalage < 64 ? (v >> decalage) & 0xFF : 0);
    }
}
} // namespace

// Processes each byte as two 4-bit steps, low nibble then high, each step mixing the table entries
// of the old low nibble and the data nibble. An empty array gives 0.
uint16_t EcrivainFIT::crc(const QByteArray& octets) {
    uint16_t c = 0;
    for (const char ch : octets) {
        const auto b = uint8_t(ch);
        uint16_t t = kCrcTable[c & 0xF];
        c = (c >> 4) & 0x0FFF;
        c = c ^ t ^ kCrcTable[b & 0xF];
        t = kCrcTable[c & 0xF];
        c = (c >> 4) & 0x0FFF;
        c = c ^ t ^ kCrcTable[(b >> 4) & 0xF];
    }
    return c;
}

void EcrivainFIT::definir(uint8_t local, uint16_t global, std::vector<ChampEcrit> champs,
                          bool grosBoutiste, std::vector<uint8_t> champsDeveloppeur) {
    const bool dev = !champsDeveloppeur.empty();
    // 0x40 sets the definition flag, 0x20 says developer fields follow, and the local type keeps
    // only its low 4 bits, so types above 15 wrap around.
    m_donnees += char(0x40 | (dev ? 0x20 : 0) | (local & 0x0F));
    m_donnees += char(0);
    // Then a zero byte and the byte-order byte, 1 for big-endian, before the 2-byte global number
    // in that order.
    m_donnees += char(grosBoutiste ? 1 : 0);
    ecrire(m_donnees, global, 2, grosBoutiste);
    m_donnees += char(champs.size());
    for (const ChampEcrit& c : champs) {
        m_donnees += char(c.numero);
        m_donnees += char(c.taille);
        m_donnees += char(c.typeBase);
    }
    if (dev) {
        m_donnees += char(champsDeveloppeur.size());
        for (size_t i = 0; i < champsDeveloppeur.size(); ++i) {
            // Developer fields are numbered 0, 1, 2… in order, each with its given size and a
            // developer data index of 0.
            m_donnees += char(i);
            m_donnees += char(champsDeveloppeur[i]);
            m_donnees += char(0);
        }
    }
    // The definition is kept so that donnees can lay out later records of this local type; a new
    // definir on the same type replaces it.
    m_definitions[local & 0x0F] = {std::move(champs), grosBoutiste, std::move(champsDeveloppeur)};
}

void EcrivainFIT::donnees(uint8_t local, std::initializer_list<uint64_t> valeurs, int decalage) {
    // A local type that was never defined has no fields, so only its header byte is written.
    const Definition& d = m_definitions[local & 0x0F];
    if (decalage >= 0)
        m_donnees += char(0x80 | ((local & 0x3) << 5) | (decalage & 0x1F));
    else
        m_donnees += char(local & 0x0F);
    auto v = valeurs.begin();
    for (const ChampEcrit& c : d.champs) {
        // Fields with no value get all ones cut to their size, e.g. 0xFF for 1 byte or 0xFFFF for
        // 2.
        const uint64_t valeur = v != valeurs.end() ? *v++ : ~uint64_t(0);
        ecrire(m_donnees, valeur, c.taille, d.grosBoutiste);
    }
    for (const uint8_t taille : d.developpeur)
        m_donnees += QByteArray(taille, char(0xAB));
}

QByteArray EcrivainFIT::fichier(bool enTete14) const {
    QByteArray f;
    f += char(enTete14 ? 14 : 12);
    f += char(0x20);          // protocol 2.0
    ecrire(f, 2132, 2, false); // profile 21.32
    ecrire(f, uint64_t(m_donnees.size()), 4, false);
    f += ".FIT";
    // The header CRC covers the 12 bytes written so far.
    if (enTete14)
        ecrire(f, crc(f), 2, false);
    f += m_donnees;
    // The file CRC covers everything before it, header included.
    ecrire(f, crc(f), 2, false);
    return f;
}

int32_t Semicercles(double degres) {
    // Example: 90 degrees gives 90 × 2^31 / 180 = 1073741824.
    return int32_t(std::llround(degres * 2147483648.0 / 180.0));
}

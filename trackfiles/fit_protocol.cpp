/*
 * Decodes the FIT binary format incrementally. DecodeurFIT::ajouter takes blocks of any size, and
 * a three-state machine (file header, messages, closing CRC) consumes only complete units, keeping
 * the rest in m_attente. Definition messages fill local slots, indexed from the record header,
 * with field numbers, sizes, base types and byte offsets. Each data message is wrapped in a
 * MessageFIT over its definition and passed to m_recepteur, and finFichier is called after each
 * file's CRC, so several files may follow one another. Errors throw RefusFIT with the byte offset
 * in the whole stream.
 */
#include "trackfiles/fit_protocol.h"

#include <cstring>
#include <limits>

namespace {
// Builds the 256-entry lookup table for CrcFIT at compile time, by shifting each byte value eight
// times and XORing the constant whenever the low bit shifted out was set.
constexpr std::array<uint16_t, 256> tableCrc() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t c = uint16_t(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
        t[i] = c;
    }
    return t;
}
constexpr std::array<uint16_t, 256> kTableCrc = tableCrc();

constexpr uint8_t kEnteteCompresse = 0x80;
constexpr uint8_t kEnteteDefinition = 0x40;
constexpr uint8_t kEnteteDeveloppeur = 0x20;
constexpr uint8_t kChampHorodatage = 253;

// Size in bytes of a base type (its number is the low five bits); 0 for an
// unknown type, whose field is then only skipped.
int tailleType(uint8_t typeBase) {
    static constexpr int tailles[] = {1, 1, 1, 2, 2, 4, 4, 1, 4, 8, 1, 2, 4, 1, 8, 8, 8};
    const int n = typeBase & 0x1F;
    // Only the low five bits select the size, so 0x84 and 0x04 give the same one; numbers past the
    // table give 0.
    return n < int(std::size(tailles)) ? tailles[n] : 0;
}

uint32_t lireLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t lireLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Assembles taille bytes into an unsigned value, most significant first; for little-endian it
// starts from the last byte. Example: bytes 34 12 with taille 2 give 0x1234 little-endian and
// 0x3412 big-endian.
uint64_t lireNonSigne(const uint8_t* p, int taille, bool grosBoutiste) {
    uint64_t v = 0;
    for (int i = 0; i < taille; ++i) {
        const int k = grosBoutiste ? i : taille - 1 - i;
        v = (v << 8) | p[k];
    }
    return v;
}
} // namespace

// Error number 0; the message carries the reason and the byte offset in the whole stream.
RefusFIT::RefusFIT(qint64 octet, const QString& raison)
    : RuntimeError(0, QStringLiteral("ERR-001.060 Fichier FIT endommagé : %1 (octet %2)")
                          .arg(raison)
                          .arg(octet)) {}

// Each byte is XORed into the low byte of crc to pick a table entry. Feeding bytes in pieces
// therefore gives the same result as feeding them at once, which lets the decoder carry m_crc
// across blocks.
uint16_t CrcFIT(uint16_t crc, QByteArrayView octets) {
    for (const char c : octets)
        crc = uint16_t((crc >> 8) ^ kTableCrc[(crc ^ uint8_t(c)) & 0xFF]);
    return crc;
}

// The first field with that number decides. A field smaller than its base type, or of an unknown,
// string or floating type, gives no value.
std::optional<int64_t> MessageFIT::entier(uint8_t numero) const {
    for (const ChampFIT& c : m_def.champs) {
        if (c.numero != numero)
            continue;
        const int n = tailleType(c.typeBase);
        const int type = c.typeBase & 0x1F;
        // Strings (7) and floating-point numbers (8, 9) are not integers.
        if (n == 0 || c.taille < n || type == 7 || type == 8 || type == 9)
            return std::nullopt;
        const uint64_t brut = lireNonSigne(m_donnees + c.decalage, n, m_def.grosBoutiste);
        const bool zeroInvalide = type == 0x0A || type == 0x0B || type == 0x0C || type == 0x10;
        const bool signe = type == 1 || type == 3 || type == 5 || type == 0x0E;
        // All bits set for the field's width mark "no value" for unsigned types; the 8-byte case
        // is handled apart to avoid a shift by 64.
        const uint64_t tousBits = n == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1;
        if (zeroInvalide)
            return brut == 0 ? std::nullopt : std::optional<int64_t>(int64_t(brut));
        if (signe) {
            const uint64_t invalide = tousBits >> 1; // 0x7F, 0x7FFF, ...
            if (brut == invalide)
                return std::nullopt;
            // The sign bit of the field carried into the 64 bits.
            const int decalage = 64 - 8 * n;
            // Example: a 2-byte signed field holding 0xFFFE is shifted left by 48, then
            // arithmetically right by 48, giving -2. 0x7FFF, the invalid marker, gave no value
            // above.
            return int64_t(brut << decalage) >> decalage;
        }
        // No field of the profile reaches 2^63: such a value is no value.
        if (brut > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        if (brut == tousBits)
            return std::nullopt;
        return int64_t(brut);
    }
    return std::nullopt;
}

// The timestamp field takes precedence; a time rebuilt from a compressed header is used only when
// the message has none.
std::optional<uint32_t> MessageFIT::horodatage() const {
    if (const std::optional<int64_t> t = entier(kChampHorodatage))
        return uint32_t(*t);
    return m_horodatageCompresse;
}

// Offsets are relative to m_attente; adding m_position turns them into offsets in the whole
// stream.
void DecodeurFIT::refuser(qint64 decalage, const QString& raison) const {
    throw RefusFIT(m_position + decalage, raison);
}

// Runs the state machine until a step needs more bytes. Each step advances m_lu only over a unit
// it has completed.
void DecodeurFIT::ajouter(QByteArrayView octets) {
    m_attente.append(octets);
    for (;;) {
        bool lu = false;
        switch (m_etat) {
        case Etat::EnTete:
            lu = lireEnTete();
            break;
        case Etat::Messages:
            lu = lireMessage();
            break;
        case Etat::Crc:
            lu = lireCrc();
            break;
        }
        if (!lu)
            break;
    }
    // What is read is dropped; the rest waits for the next block.
    m_attente.remove(0, m_lu);
    m_position += m_lu;
    m_lu = 0;
}

void DecodeurFIT::finir() {
    // A stream may only end between files: in the header state with no unread byte. A stream with
    // no complete file is refused as empty.
    if (m_etat != Etat::EnTete || m_lu < m_attente.size())
        refuser(m_attente.size(), QStringLiteral("le fichier est tronqué"));
    if (m_fichiers == 0)
        refuser(0, QStringLiteral("le fichier est vide"));
}

bool DecodeurFIT::lireEnTete() {
    const qsizetype dispo = m_attente.size() - m_lu;
    if (dispo < 1)
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(m_attente.constData() + m_lu);
    // The first byte is the header length. A length below 12 is refused at once, even before the
    // remaining bytes arrive.
    const int taille = p[0];
    if (taille < 12)
        refuser(m_lu, QStringLiteral("en-tête de fichier FIT incorrect"));
    if (dispo < 12)
        return false;
    if (std::memcmp(p + 8, ".FIT", 4) != 0)
        refuser(m_lu, QStringLiteral("en-tête de fichier FIT incorrect"));
    if (dispo < taille)
        return false;
    // Headers of 14 bytes or more carry a CRC of their first 12 bytes; a value of 0 there means
    // not set and is accepted.
    if (taille >= 14) {
        const uint16_t crc = lireLE16(p + 12);
        if (crc != 0 && crc != CrcFIT(0, QByteArrayView(p, 12)))
            refuser(m_lu, QStringLiteral("somme de contrôle de l'en-tête incorrecte"));
    }
    m_resteDonnees = lireLE32(p + 4);
    // When the total size is known (m_tailleAnnoncee not negative), the data size plus the header
    // plus 2 CRC bytes must fit in what remains from this header's offset. Example: a 1000-byte
    // stream with a 14-byte header at offset 0 and data size 990: 990 + 14 + 2 = 1006 > 1000, so
    // it is refused.
    if (m_tailleAnnoncee >= 0 &&
        qint64(m_resteDonnees) + taille + 2 > m_tailleAnnoncee - (m_position + m_lu))
        refuser(m_lu, QStringLiteral("la taille des données dépasse celle du fichier"));
    // The file CRC starts over the whole header, including any header CRC bytes.
    m_crc = CrcFIT(0, QByteArrayView(p, taille));
    m_lu += taille;
    // Definitions and the last full time belong to one file, so they are cleared and a following
    // file starts fresh.
    for (DefinitionFIT& d : m_definitions)
        d = DefinitionFIT();
    m_dernierHorodatage.reset();
    m_etat = Etat::Messages;
    return true;
}

bool DecodeurFIT::lireMessage() {
    // The data size from the header counts down; when it reaches zero, the two CRC bytes are
    // expected next.
    if (m_resteDonnees == 0) {
        m_etat = Etat::Crc;
        return true;
    }
    const qsizetype dispo = m_attente.size() - m_lu;
    if (dispo < 1)
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(m_attente.constData() + m_lu);
    const uint8_t entete = p[0];
    qint64 longueur = 0;
    // A compressed-time header has the high bit set; bits 5–6 pick the definition, and the data
    // follows the single header byte.
    if (entete & kEnteteCompresse) {
        const DefinitionFIT& d = m_definitions[(entete >> 5) & 0x3];
        if (!d.definie)
            refuser(m_lu, QStringLiteral("message de données sans définition"));
        longueur = 1 + d.taille;
    } else if (entete & kEnteteDefinition) {
        if (dispo < 6)
            return false;
        // A definition is 6 fixed bytes plus 3 per field, p[5] being the field count. With
        // developer data, one count byte and 3 bytes per developer field follow. Example: 4 fields
        // and 2 developer fields give 6 + 12 + 1 + 6 = 25 bytes.
        longueur = 6 + 3 * qint64(p[5]);
        if (entete & kEnteteDeveloppeur) {
            if (dispo < longueur + 1)
                return false;
            longueur += 1 + 3 * qint64(p[longueur]);
        }
    } else {
        const DefinitionFIT& d = m_definitions[entete & 0x0F];
        if (!d.definie)
            refuser(m_lu, QStringLiteral("message de données sans définition"));
        longueur = 1 + d.taille;
    }
    // A message longer than the remaining data is refused even before all its bytes have arrived.
    if (longueur > qint64(m_resteDonnees))
        refuser(m_lu, QStringLiteral("un message dépasse la taille des données"));
    if (dispo < longueur)
        return false;
    if (entete & kEnteteCompresse || !(entete & kEnteteDefinition))
        donnees(p, entete);
    else
        definir(p, int(longueur));
    m_crc = CrcFIT(m_crc, QByteArrayView(p, longueur));
    m_lu += longueur;
    m_resteDonnees -= uint32_t(longueur);
    return true;
}

void DecodeurFIT::definir(const uint8_t* m, int longueur) {
    // m[2] must be 0 (little-endian) or 1 (big-endian); any other value is refused.
    const uint8_t architecture = m[2];
    if (architecture > 1)
        refuser(m_lu, QStringLiteral("définition de message incorrecte"));
    DefinitionFIT& d = m_definitions[m[0] & 0x0F];
    d.definie = true;
    d.grosBoutiste = architecture == 1;
    d.global = d.grosBoutiste ? uint16_t(m[3] << 8 | m[4]) : lireLE16(m + 3);
    const int n = m[5];
    d.champs.resize(size_t(n));
    // Each field's offset is the sum of the sizes before it, which is where MessageFIT reads it.
    // The definition's total size also includes developer fields, so those are skipped.
    int decalage = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t* f = m + 6 + 3 * i;
        d.champs[size_t(i)] = ChampFIT{f[0], f[1], f[2], uint16_t(decalage)};
        decalage += f[1];
    }
    // Developer fields: only their sizes count, to skip them.
    for (int k = 6 + 3 * n + 1; k + 2 < longueur; k += 3)
        decalage += m[k + 1];
    d.taille = decalage;
}

void DecodeurFIT::donnees(const uint8_t* m, uint8_t entete) {
    std::optional<uint32_t> compresse;
    const DefinitionFIT* d = nullptr;
    if (entete & kEnteteCompresse) {
        d = &m_definitions[(entete >> 5) & 0x3];
        if (m_dernierHorodatage) {
            // The low five bits of the time, the rest from the last full time
            // (one roll-over of 32 s at most).
            const uint32_t decalage = entete & 0x1F;
            const uint32_t dernier = *m_dernierHorodatage;
            uint32_t t = (dernier & ~uint32_t(0x1F)) + decalage;
            if (decalage < (dernier & 0x1F))
                t += 0x20;
            compresse = t;
        }
    } else {
        d = &m_definitions[entete & 0x0F];
    }
    const MessageFIT message(*d, m + 1, compresse);
    // Any timestamp found, full or rebuilt, becomes the base for the next compressed header.
    if (const std::optional<uint32_t> t = message.horodatage())
        m_dernierHorodatage = t;
    m_recepteur.message(message);
}

bool DecodeurFIT::lireCrc() {
    if (m_attente.size() - m_lu < 2)
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(m_attente.constData() + m_lu);
    // The file's CRC, stored little-endian, must equal the running CRC over header and data. After
    // it, the decoder returns to the header state for a possible next file.
    if (lireLE16(p) != m_crc)
        refuser(m_lu, QStringLiteral("somme de contrôle du fichier incorrecte"));
    m_lu += 2;
    ++m_fichiers;
    m_recepteur.finFichier();
    m_etat = Etat::EnTete;
    return true;
}

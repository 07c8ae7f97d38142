#pragma once
// Writes FIT files message by message, for tests and benchmarks. Values are
// given raw (semicircles, altitude x 5 + 2500, ...), each written in its
// field's size with the definition's byte order.
#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <vector>

struct ChampEcrit {
    uint8_t numero;
    uint8_t taille;
    uint8_t typeBase;
};

// Base types of the protocol.
namespace TypeFIT {
constexpr uint8_t Enum = 0x00, Uint8 = 0x02, Sint16 = 0x83, Uint16 = 0x84, Sint32 = 0x85,
                  Uint32 = 0x86, Octets = 0x0D;
}

class EcrivainFIT {
public:
    // A definition of local type local (0 to 15) for the global message; the
    // developer fields are given by their sizes only.
    void definir(uint8_t local, uint16_t global, std::vector<ChampEcrit> champs,
                 bool grosBoutiste = false, std::vector<uint8_t> champsDeveloppeur = {});
    // A data message of a local type, one value per field of its definition;
    // with a compressed-timestamp header when decalage (0 to 31) is given
    // (local types 0 to 3 only). Developer fields are written as 0xAB bytes.
    void donnees(uint8_t local, std::initializer_list<uint64_t> valeurs, int decalage = -1);
    // Bytes written as they are (a fault on purpose).
    void brut(const QByteArray& octets) { m_donnees += octets; }

    const QByteArray& donneesEcrites() const { return m_donnees; }
    // The whole file: a 14-byte header (with its CRC) or a 12-byte one, the
    // messages, the file CRC.
    QByteArray fichier(bool enTete14 = true) const;

    static uint16_t crc(const QByteArray& octets);

private:
    struct Definition {
        std::vector<ChampEcrit> champs;
        bool grosBoutiste = false;
        std::vector<uint8_t> developpeur;
    };
    Definition m_definitions[16];
    QByteArray m_donnees;
};

// Seconds from 1970 to a FIT time (seconds from 1989-12-31 00:00:00 UTC).
constexpr uint32_t HeureFIT(int64_t unix) { return uint32_t(unix - 631065600); }
// Degrees to semicircles.
int32_t Semicercles(double degres);

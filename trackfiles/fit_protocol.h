#pragma once
// The FIT protocol at the level of its bytes: the file header and its CRC,
// definition and data messages (normal and compressed-timestamp headers,
// little- and big-endian definitions, developer fields skipped by their
// declared size), the file CRC and files chained one after the other.
//
// The decoder is given the file's bytes in blocks of any size and hands each
// data message to a receiver as soon as it is whole; it never holds more
// than one message beyond the block given. What does not hold (a header, a
// size, a CRC, a message without its definition, a file cut short) refuses
// the whole file with RefusFIT.
#include "common/runtime_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A FIT file refused: its message, with its code, is the description
// ("ERR-001.060 Fichier FIT endommagé : ..."), to be shown as a warning.
struct RefusFIT : RuntimeError {
    RefusFIT(qint64 octet, const QString& raison);
};

// The CRC of the protocol (CRC-16, polynomial 0xA001 reflected, from 0) of
// the bytes, continuing from crc.
uint16_t CrcFIT(uint16_t crc, QByteArrayView octets);

// Seconds between the Unix epoch and the FIT epoch (1989-12-31 00:00:00 UTC).
constexpr int64_t kEpoqueFIT = 631065600;
// FIT times below this are seconds since the device was switched on, not dates.
constexpr uint32_t kHorodatageMinFIT = 0x10000000;

struct ChampFIT {
    uint8_t numero = 0;
    uint8_t taille = 0;
    uint8_t typeBase = 0;
    uint16_t decalage = 0; // from the start of the message's data
};

struct DefinitionFIT {
    bool definie = false;
    bool grosBoutiste = false;
    uint16_t global = 0;
    std::vector<ChampFIT> champs;
    int taille = 0; // bytes of a data message's content, developer fields included
};

// A data message, valid while the receiver looks at it.
class MessageFIT {
public:
    MessageFIT(const DefinitionFIT& d, const uint8_t* donnees, std::optional<uint32_t> compresse)
        : m_def(d), m_donnees(donnees), m_horodatageCompresse(compresse) {}

    uint16_t global() const { return m_def.global; }
    // The first value of an integer field (enum, sintN, uintN, uintNz, byte),
    // read as its base type says; nothing when the field is absent, holds the
    // type's invalid value or is of another type.
    std::optional<int64_t> entier(uint8_t numero) const;
    // The message's time: its timestamp field, else the time of its
    // compressed-timestamp header.
    std::optional<uint32_t> horodatage() const;

private:
    const DefinitionFIT& m_def;
    const uint8_t* m_donnees;
    std::optional<uint32_t> m_horodatageCompresse;
};

class RecepteurFIT {
public:
    virtual ~RecepteurFIT() = default;
    virtual void message(const MessageFIT& message) = 0;
    // After the CRC of each file of a chain held.
    virtual void finFichier() {}
};

class DecodeurFIT {
public:
    explicit DecodeurFIT(RecepteurFIT& recepteur) : m_recepteur(recepteur) {}

    // The whole file's size when known: a header announcing more data than
    // the file holds is refused at once.
    void annoncerTaille(qint64 taille) { m_tailleAnnoncee = taille; }
    // The next bytes of the file. Throws RefusFIT.
    void ajouter(QByteArrayView octets);
    // At the end of the file: throws RefusFIT when it ends inside a FIT file
    // or holds none.
    void finir();

    int fichiers() const { return m_fichiers; } // whole FIT files read

private:
    enum class Etat { EnTete, Messages, Crc };

    // Reads what it can from m_attente at m_lu; false when more bytes are needed.
    bool lireEnTete();
    bool lireMessage();
    bool lireCrc();
    void definir(const uint8_t* m, int longueur);
    void donnees(const uint8_t* m, uint8_t entete);
    [[noreturn]] void refuser(qint64 decalage, const QString& raison) const;

    RecepteurFIT& m_recepteur;
    Etat m_etat = Etat::EnTete;
    QByteArray m_attente; // bytes given and not yet read, from m_lu
    qsizetype m_lu = 0;
    qint64 m_position = 0; // position in the file of m_attente[0]
    qint64 m_tailleAnnoncee = -1;
    uint32_t m_resteDonnees = 0; // data bytes of the current file not yet read
    uint16_t m_crc = 0;
    std::array<DefinitionFIT, 16> m_definitions;
    std::optional<uint32_t> m_dernierHorodatage;
    int m_fichiers = 0;
};

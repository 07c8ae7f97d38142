/*
 * Builds the framed commands sent to the watch and reads the answers to identification and
 * listing. Every command goes through TrameCommande, which wraps a payload in a start byte, a
 * big-endian length and an exclusive-or check byte.
 */
#include "watch/command_frames.h"

#include "common/runtime_error.h"

#include <cmath>

QByteArray TrameCommande(const QByteArray& payload) {
    const int length = int(payload.size());
    QByteArray frame;
    // Four bytes beyond the payload: start, two length bytes, check.
    frame.reserve(length + 4);
    frame.append(char(2));
    frame.append(char((length >> 8) & 0xFF));
    frame.append(char(length & 0xFF));
    frame.append(payload);
    char check = 0;
    // Starts at 1 to leave the start byte out: payload {133} gives 2, 0, 1, 133 and check 0 ^ 1 ^
    // 133 = 132.
    for (qsizetype i = 1; i < frame.size(); ++i)
        check ^= frame[i];
    frame.append(check);
    return frame;
}

namespace {
QByteArray commande(int code) {
    return TrameCommande(QByteArray(1, char(code)));
}
} // namespace

QByteArray TrameIdentification() {
    return commande(133);
}
QByteArray TrameWayPoints() {
    return commande(119);
}
QByteArray TrameToutesPerformances() {
    return commande(128);
}
QByteArray TrameSuivante() {
    return commande(129);
}
QByteArray TrameListe() {
    return commande(120);
}

QByteArray TrameDemandePerformances(const std::vector<QByteArray>& identifiants) {
    if (identifiants.size() > size_t(kMaxPerformancesParDemande))
        throw RuntimeError::depassement();
    QByteArray payload;
    payload.append(char(128));
    payload.append(char(0));
    payload.append(char(identifiants.size()));
    for (const QByteArray& id : identifiants)
        payload.append(id.left(2).leftJustified(2, char(0)));
    return TrameCommande(payload);
}

QString ModeleIdentifie(const QByteArray& answer) {
    if (answer.size() <= 1)
        return QStringLiteral("strivon300");
    // The last byte is the check byte and is not part of the name.
    const QString name = QString::fromLatin1(answer.left(answer.size() - 1));
    if (name.contains(QLatin1String("STRIVON300"), Qt::CaseInsensitive))
        return QStringLiteral("strivon300");
    if (name.contains(QLatin1String("STRIVON 500"), Qt::CaseInsensitive))
        return QStringLiteral("strivon500");
    if (name.contains(QLatin1String("STRIVON 700"), Qt::CaseInsensitive))
        return QStringLiteral("strivon700");
    return {};
}

std::vector<QByteArray> IdentifiantsListe(const QByteArray& answer) {
    // Example: 66 bytes give 62 / 31 = 2 entries; 50 bytes give 1.48, rounded to 1; fewer than 20
    // bytes give none.
    const long c = std::lround((double(answer.size()) - 4.0) / 31.0);
    std::vector<QByteArray> ids;
    for (long i = 1; i <= c; ++i) {
        const qsizetype first = 31 * i - 1; // position 31i counted from 1
        // Both identifier bytes must exist; entry 1 reads indices 30 and 31.
        if (first + 1 >= answer.size())
            throw RuntimeError::indiceHorsPlage();
        ids.push_back(answer.mid(first, 2));
    }
    return ids;
}

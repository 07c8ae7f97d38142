#pragma once
// The command frames sent to the watch, and the reading of its answers that
// the exchange needs before decoding: the model name and the performance list.
//
// A frame is the start byte 2, the payload length (two bytes, big-endian), the
// payload (the command first) and a check byte: the exclusive-or of the two
// length bytes and of every payload byte.
#include <QByteArray>
#include <QString>

#include <vector>

QByteArray TrameCommande(const QByteArray& payload);

QByteArray TrameIdentification();     // 133: the watch answers with its name
QByteArray TrameWayPoints();          // 119: the stored waypoints
QByteArray TrameToutesPerformances(); // 128, 300 model: every performance with its track
QByteArray TrameSuivante();           // 129: the next part (acknowledges what came)
QByteArray TrameListe();              // 120, 500/700: the list of performances

// Most performances one request can name: its length byte 2c + 3 must fit.
constexpr int kMaxPerformancesParDemande = 126;

// 500/700: 128, 0, c, then the c two-byte identifiers (at most 126).
QByteArray TrameDemandePerformances(const std::vector<QByteArray>& identifiants);

// The model named by an identification answer (raw bytes, the last being its
// check byte): "strivon300", "strivon500", "strivon700", or empty when the
// name is not known. An answer of at most one byte is taken as a 300.
QString ModeleIdentifie(const QByteArray& answer);

// The entries of a 500/700 list answer (raw bytes): the mark, two length
// bytes, c entries of 31 bytes and the check byte, c = (size - 4) / 31
// rounded; entry i (from 1) is named by the bytes at positions 31i and 31i + 1
// of the answer counted from 1. Raises RuntimeError 9 when an entry's
// identifier lies beyond the answer.
std::vector<QByteArray> IdentifiantsListe(const QByteArray& answer);

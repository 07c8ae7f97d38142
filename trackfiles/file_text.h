#pragma once
// Track files on disk: reading and writing whole files, and their encodings.
// Files are written in Windows-1252 with CR LF line ends; readers take UTF-8
// (with or without a byte-order mark), UTF-16 with a byte-order mark, and
// Windows-1252.
#include <QByteArray>
#include <QString>
#include <QStringView>

// The text of a file's bytes, in the encoding they are in.
QString DecoderTexte(const QByteArray& bytes);

// True when the bytes are UTF-8 (a byte-order mark allowed).
bool EstUtf8(const QByteArray& bytes);

// Text in Windows-1252; characters it cannot hold become "?".
QByteArray EncoderWindows1252(QStringView text);

// Reads a whole file. Throws RuntimeError 53 when it does not exist, 75 when it
// cannot be read, 7 when it is too large to be a track file.
QByteArray LireFichierTrace(const QString& path);

// Creates or replaces the file with the content followed by one more CR LF, as
// the program's track files end. Nothing is left behind on failure (75).
void EcrireFichierTrace(const QString& path, const QByteArray& content);

// The folder of a file's path, with its trailing separator ("/a/b.gpx" gives "/a/").
QString DossierDuFichier(const QString& path);

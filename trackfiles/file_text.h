#pragma once
// Track files on disk: reading and writing whole files, and their encodings.
// Files are written in Windows-1252 with CR LF line ends; readers take UTF-8
// (with or without a byte-order mark), UTF-16 with a byte-order mark, and
// Windows-1252.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringView>

#include <memory>

// The text of a file's bytes, in the encoding they are in.
QString DecoderTexte(const QByteArray& bytes);

// True when the bytes are UTF-8 (a byte-order mark allowed).
bool EstUtf8(const QByteArray& bytes);

// The same check on bytes given in blocks, a character cut between two
// blocks allowed.
class VerifUtf8 {
public:
    // False as soon as the bytes so far cannot be UTF-8.
    bool ajouter(QByteArrayView bloc);
    // True when all the bytes given were UTF-8, none left cut.
    bool finir() const { return m_valide && m_reste.isEmpty(); }

private:
    QByteArray m_reste; // the start of a character cut at the end of a block
    bool m_valide = true;
};

// Windows-1252 bytes as text (each byte one character).
QString DepuisWindows1252(QByteArrayView bytes);

// Text in Windows-1252; characters it cannot hold become "?".
QByteArray EncoderWindows1252(QStringView text);

// Opens a file for reading. Only a plain file is opened: a folder, a FIFO or
// a device is refused before anything can wait on it. Throws RuntimeError 53
// when the file does not exist, 75 when it is not a plain file or cannot be
// read, 7 when it is larger than tailleMax bytes.
std::unique_ptr<QFile> OuvrirFichierLecture(const QString& path, qint64 tailleMax);

// Reads a whole file opened as above, never more than tailleMax bytes (a file
// that grows past them while it is read is refused the same way).
QByteArray LireFichier(const QString& path, qint64 tailleMax);

// Creates or replaces the file with the content followed by one more CR LF, as
// the program's track files end. Nothing is left behind on failure (75).
void EcrireFichierTrace(const QString& path, const QByteArray& content);

// The folder of a file's path, with its trailing separator ("/a/b.gpx" gives "/a/").
QString DossierDuFichier(const QString& path);

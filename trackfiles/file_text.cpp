/*
 * Reads and writes whole track files and converts their bytes to and from text. Reading opens only
 * regular files: the path is checked with stat before opening and again with fstat after, and the
 * size is bounded both by the stated size and while reading. Decoding tries a byte-order mark,
 * then a strict UTF-8 check, then falls back to Windows-1252 through a 32-entry table that the
 * encoder also searches in reverse. One validator, validerUtf8, serves both the whole-buffer
 * EstUtf8 and the block-by-block VerifUtf8, which carries a cut character over to the next block.
 */
#include "trackfiles/file_text.h"

#include "common/runtime_error.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Code points of the bytes 0x80 to 0x9F in Windows-1252; the five bytes it
// leaves undefined keep their own value, as the system's conversion does.
constexpr std::array<char16_t, 32> kWindows1252Haut{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes outside 0x80–0x9F map to the code point of the same value, so each byte gives exactly one
// QChar and the text is as long as the input.
QString depuisWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kWindows1252Haut[b - 0x80]) : QChar(b);
    }
    return text;
}
} // namespace

namespace {
// Checks UTF-8 bytes up to the end or the first fault; nullptr on a fault.
// With complet false, a character cut at the end is no fault: the result is
// then where it starts (the end when nothing is cut).
const unsigned char* validerUtf8(const unsigned char* p, const unsigned char* fin, bool complet) {
    while (p < fin) {
        // Runs of ASCII go eight bytes at a time.
        while (fin - p >= 8) {
            uint64_t bloc;
            std::memcpy(&bloc, p, 8);
            // Any byte with its high bit set leaves the fast loop for the per-character checks
            // below; the fast loop resumes after that character.
            if (bloc & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == fin)
            break;
        const unsigned char c = *p;
        int suite = 0;
        uint32_t minimum = 0;
        uint32_t point = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            suite = 1;
            minimum = 0x80;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            suite = 2;
            minimum = 0x800;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            suite = 3;
            minimum = 0x10000;
            point = c & 0x07;
        } else {
            return nullptr;
        }
        // Here the lead byte's continuation bytes do not all fit before fin. Example: lead 0xE2
        // (suite 2) with two bytes left. With complet false, the one continuation present must
        // look like 10xxxxxx, and the returned pointer marks the lead so the caller keeps both
        // bytes.
        if (fin - p <= suite) {
            if (complet)
                return nullptr;
            for (const unsigned char* q = p + 1; q < fin; ++q)
                if ((*q & 0xC0) != 0x80)
                    return nullptr;
            return p;
        }
        for (int k = 1; k <= suite; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return nullptr;
            point = (point << 6) | (p[k] & 0x3F);
        }
        // Rejects overlong forms (below the minimum for their length), values past U+10FFFF and
        // surrogates. For example, C0 80 decodes to 0, which is below 0x80, and fails.
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return nullptr;
        p += suite + 1;
    }
    return p;
}
} // namespace

bool EstUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    return validerUtf8(p, p + bytes.size(), true) != nullptr;
}

bool VerifUtf8::ajouter(QByteArrayView bloc) {
    if (!m_valide)
        return false;
    // Bytes left over from the previous block are joined in front of this one; bloc then views the
    // local copy joint, which lives until the end of the call.
    QByteArray joint;
    if (!m_reste.isEmpty()) {
        joint = m_reste;
        joint.append(bloc);
        bloc = joint;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bloc.data());
    const auto* fin = p + bloc.size();
    const unsigned char* arret = validerUtf8(p, fin, false);
    if (!arret) {
        // Once invalid, the checker stays invalid: later calls return false at once, and finir
        // returns false.
        m_valide = false;
        m_reste.clear();
        return false;
    }
    // The unfinished tail is kept for the next call; it is empty when the block ended on a
    // character boundary.
    m_reste = QByteArray(reinterpret_cast<const char*>(arret), fin - arret);
    return true;
}

QString DepuisWindows1252(QByteArrayView bytes) {
    return depuisWindows1252(bytes);
}

QString DecoderTexte(const QByteArray& bytes) {
    // A UTF-8 mark is stripped and the rest is decoded as UTF-8 without the strict check.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    // A UTF-16 mark selects little- or big-endian decoding, and the two mark bytes are skipped.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        return utf16(bytes.mid(2));
    }
    // Without a mark, bytes that pass the strict UTF-8 check are read as UTF-8 and anything else
    // as Windows-1252, so pure ASCII gives the same text either way.
    if (EstUtf8(bytes))
        return QString::fromUtf8(bytes);
    return depuisWindows1252(bytes);
}

QByteArray EncoderWindows1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char b = '?';
        // Code points below 0x80 and from 0xA0 to 0xFF are the same byte; others are searched
        // linearly in the table and otherwise become '?'. A character outside the BMP is two
        // UTF-16 units and so gives two '?'.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = char(c);
        } else {
            for (size_t k = 0; k < kWindows1252Haut.size(); ++k)
                if (kWindows1252Haut[k] == c) {
                    b = char(0x80 + k);
                    break;
                }
        }
        bytes[i] = b;
    }
    return bytes;
}

namespace {
RuntimeError pasUnFichier(const QString& path) {
    return RuntimeError{75, path + QStringLiteral(" n'est pas un fichier")};
}

RuntimeError tropVolumineux(const QString& path, qint64 tailleMax) {
    return RuntimeError{7, path + QStringLiteral(" : fichier trop volumineux (plus de %1 Mo)")
                                      .arg(tailleMax / (1024 * 1024))};
}

// Maps an errno from stat or open. A missing path or a non-folder component gives
// fichierIntrouvable, a folder gives error 75 naming the path, and anything else gives
// accesFichier.
RuntimeError erreurOuverture(const QString& path, int erreur) {
    if (erreur == ENOENT || erreur == ENOTDIR)
        return RuntimeError::fichierIntrouvable();
    if (erreur == EISDIR)
        return pasUnFichier(path);
    return RuntimeError::accesFichier();
}
} // namespace

std::unique_ptr<QFile> OuvrirFichierLecture(const QString& path, qint64 tailleMax) {
    if (path.isEmpty())
        throw RuntimeError::fichierIntrouvable();
    const QByteArray nom = QFile::encodeName(path);
    // What the name is, before opening it: opening a FIFO waits for a writer,
    // and a device can give bytes without end.
    struct stat etat {};
    if (::stat(nom.constData(), &etat) != 0)
        throw erreurOuverture(path, errno);
    // A folder, FIFO, socket or device is refused here, before open could block on it.
    if (!S_ISREG(etat.st_mode))
        throw pasUnFichier(path);
    // Opened without waiting, then checked again: the name may have been
    // given to something else in between.
    const int fd = ::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw erreurOuverture(path, errno);
    try {
        if (::fstat(fd, &etat) != 0)
            throw RuntimeError::accesFichier();
        if (!S_ISREG(etat.st_mode))
            throw pasUnFichier(path);
        // The size limit is applied to what was actually opened, so a file swapped in after stat
        // is measured too.
        if (etat.st_size > tailleMax)
            throw tropVolumineux(path, tailleMax);
        const int drapeaux = ::fcntl(fd, F_GETFL);
        // Non-blocking mode was only for open; it is cleared so that reads through the QFile block
        // normally.
        if (drapeaux < 0 || ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK) != 0)
            throw RuntimeError::accesFichier();
    } catch (...) {
        ::close(fd);
        throw;
    }
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns fd from here on; only when this open fails is fd closed
    // by hand.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw RuntimeError::accesFichier();
    }
    return file;
}

QByteArray LireFichier(const QString& path, qint64 tailleMax) {
    const std::unique_ptr<QFile> file = OuvrirFichierLecture(path, tailleMax);
    // The buffer is sized from the size at open. If a read returns 0 early because the file
    // shrank, the loop ends and the truncate below drops the unused part.
    QByteArray bytes(file->size(), Qt::Uninitialized);
    qsizetype total = 0;
    while (total < bytes.size()) {
        const qint64 lu = file->read(bytes.data() + total, bytes.size() - total);
        if (lu < 0)
            throw RuntimeError::accesFichier();
        if (lu == 0)
            break;
        total += qsizetype(lu);
    }
    bytes.truncate(total);
    // A file that grew while it was read: the rest in blocks, up to the limit.
    for (;;) {
        char bloc[65536];
        const qint64 lu = file->read(bloc, sizeof bloc);
        if (lu < 0)
            throw RuntimeError::accesFichier();
        if (lu == 0)
            break;
        // Bytes beyond the first part are accepted only while the total stays within tailleMax.
        if (bytes.size() + lu > tailleMax)
            throw tropVolumineux(path, tailleMax);
        bytes.append(bloc, qsizetype(lu));
    }
    return bytes;
}

void EcrireFichierTrace(const QString& path, const QByteArray& content) {
    const QFileInfo info(path);
    // A read-only file is refused, not replaced behind the user's back.
    if (path.isEmpty() || info.isDir() || (info.exists() && !info.isWritable()))
        throw RuntimeError::accesFichier();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw RuntimeError::accesFichier();
    // A short write of either part, or a failed commit, is reported as accesFichier, and the
    // target is not replaced.
    if (file.write(content) != content.size() || file.write("\r\n", 2) != 2 || !file.commit())
        throw RuntimeError::accesFichier();
}

QString DossierDuFichier(const QString& path) {
    // An empty path, or one already ending with '/', is returned unchanged and not made absolute.
    // Otherwise the result is the absolute path up to and including its last '/'; for example,
    // "b.gpx" with /a as the current folder gives "/a/".
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    const QString absolu = QFileInfo(path).absoluteFilePath();
    return absolu.left(absolu.lastIndexOf(u'/') + 1);
}

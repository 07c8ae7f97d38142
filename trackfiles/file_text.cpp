#include "trackfiles/file_text.h"

#include "common/runtime_error.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstring>

namespace {
// Code points of the bytes 0x80 to 0x9F in Windows-1252; the five bytes it
// leaves undefined keep their own value, as the system's conversion does.
constexpr std::array<char16_t, 32> kWindows1252Haut{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Larger files are refused rather than exhaust memory: a track of a million
// points takes some 60 MB as GPX.
constexpr qint64 kTailleMax = qint64(512) * 1024 * 1024;

QString depuisWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kWindows1252Haut[b - 0x80]) : QChar(b);
    }
    return text;
}
} // namespace

bool EstUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* fin = p + bytes.size();
    while (p < fin) {
        // Runs of ASCII go eight bytes at a time.
        while (fin - p >= 8) {
            uint64_t bloc;
            std::memcpy(&bloc, p, 8);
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
            return false;
        }
        if (fin - p <= suite)
            return false;
        for (int k = 1; k <= suite; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (p[k] & 0x3F);
        }
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        p += suite + 1;
    }
    return true;
}

QString DecoderTexte(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        return utf16(bytes.mid(2));
    }
    if (EstUtf8(bytes))
        return QString::fromUtf8(bytes);
    return depuisWindows1252(bytes);
}

QByteArray EncoderWindows1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char b = '?';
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

QByteArray LireFichierTrace(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !QFileInfo::exists(path))
        throw RuntimeError::fichierIntrouvable();
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError::accesFichier();
    if (file.size() > kTailleMax)
        throw RuntimeError{7, QStringLiteral("Mémoire insuffisante")};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError::accesFichier();
    return bytes;
}

void EcrireFichierTrace(const QString& path, const QByteArray& content) {
    const QFileInfo info(path);
    // A read-only file is refused, not replaced behind the user's back.
    if (path.isEmpty() || info.isDir() || (info.exists() && !info.isWritable()))
        throw RuntimeError::accesFichier();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw RuntimeError::accesFichier();
    if (file.write(content) != content.size() || file.write("\r\n", 2) != 2 || !file.commit())
        throw RuntimeError::accesFichier();
}

QString DossierDuFichier(const QString& path) {
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    const QString absolu = QFileInfo(path).absoluteFilePath();
    return absolu.left(absolu.lastIndexOf(u'/') + 1);
}

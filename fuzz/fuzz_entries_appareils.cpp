#include "fuzz/fuzz_entries_appareils.h"

#include "common/date_time.h"
#include "common/progress.h"
#include "common/runtime_error.h"
#include "trackfiles/fit_protocol.h"
#include "trackfiles/fit_reader.h"
#include "trackfiles/tcx_reader.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <string>

namespace {

void check(bool condition, const std::string& what) {
    if (!condition)
        throw FuzzFailure(what);
}

QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

const QDateTime& maintenant() {
    static const QDateTime m = DateHeure(2026, 12, 14, 12, 0, 0);
    return m;
}

// What a device's outing promises: a track of four columns counted by
// NbPoints, positions on the globe, the distance along the track growing
// from 0, a date between 1980 and now or none, figures that are not negative.
void checkOutings(const PerformanceList& list) {
    for (const Performance& p : list) {
        const GpsTable& t = p.tabGPS;
        check(t.columns() == 4, "point table of the wrong width");
        check(p.NbPoints == t.rows(), "NbPoints does not count the points");
        for (int i = 1; i <= t.rows(); ++i) {
            check(std::abs(t.value(1, i)) <= 9000000 && std::abs(t.value(2, i)) <= 18000000,
                  "a point off the globe at " + std::to_string(i));
            check(t.value(4, i) >= (i == 1 ? 0 : t.value(4, i - 1)),
                  "the distance along the track goes back at point " + std::to_string(i));
        }
        check(!p.DatePerf.isValid() ||
                  (p.DatePerf >= DateHeure(1980, 1, 1, 0, 0, 0) && p.DatePerf <= maintenant()),
              "a date outside 1980 ... now: " + p.DatePerf.toString(Qt::ISODate).toStdString());
        check(p.Temps >= 0 && p.Distance >= 0 && p.KCal >= 0 && p.FCMoy >= 0 && p.FCMax >= 0 &&
                  p.VitMax >= Currency(),
              "a negative figure");
    }
}

// A device that hands the bytes out in small pieces, as a pipe would: the
// decoder must not care where the blocks end.
class MorceauxDevice : public QIODevice {
public:
    MorceauxDevice(QByteArray data, int morceau) : m_data(std::move(data)), m_morceau(morceau) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 max) override {
        const qint64 n = std::min<qint64>({max, m_morceau, m_data.size() - m_pos});
        std::copy_n(m_data.constData() + m_pos, n, out);
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_morceau;
    qint64 m_pos = 0;
};

// Read whole, then in pieces of 1 to 64 bytes: refused both times, or the
// same outings both times.
void fit(const uint8_t* data, size_t size) {
    const QByteArray octets = bytesOf(data, size);
    NullProgress progress;
    LectureEnv env(progress, maintenant());
    std::optional<PerformanceList> entier;
    bool refuse = false;
    try {
        entier = LireFIT(octets, env);
        check(entier.has_value(), "stopped without Stop");
        checkOutings(*entier);
    } catch (const RefusFIT& r) {
        check(r.description.startsWith(QStringLiteral("ERR-001.060 Fichier FIT endommagé : ")),
              "a refusal without its code: " + r.description.toStdString());
        refuse = true;
    } catch (const RuntimeError&) {
        return; // a figure too large: the same whatever the blocks
    }
    MorceauxDevice morceaux(octets, size > 0 ? 1 + data[size - 1] % 64 : 1);
    try {
        const std::optional<PerformanceList> lu = LireFIT(morceaux, env);
        check(!refuse, "refused whole, read in pieces");
        check(lu && lu->size() == entier->size(), "another count of outings read in pieces");
        for (size_t i = 0; i < lu->size(); ++i)
            check((*lu)[i].tabGPS == (*entier)[i].tabGPS && (*lu)[i].Temps == (*entier)[i].Temps &&
                      (*lu)[i].DatePerf == (*entier)[i].DatePerf,
                  "another outing read in pieces");
    } catch (const RefusFIT&) {
        check(refuse, "read whole, refused in pieces");
    }
}

void tcx(const uint8_t* data, size_t size) {
    NullProgress progress;
    LectureEnv env(progress, maintenant());
    try {
        const std::optional<PerformanceList> list = LireTCX(bytesOf(data, size), env);
        check(list.has_value(), "stopped without Stop");
        checkOutings(*list);
    } catch (const RuntimeError&) {
    }
    EstFichierTCX(QByteArrayView(data, qsizetype(std::min<size_t>(size, 4096))));
}

const std::array<FuzzTarget, 2> kTargets{{
    {"fit", fit},
    {"tcx", tcx},
}};
} // namespace

std::span<const FuzzTarget> FuzzTargetsAppareils() {
    return kTargets;
}

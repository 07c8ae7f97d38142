// The CSV reader: " Longtitude, Latitude," then "longitude, latitude," lines.
#include "trackfiles/track_readers.h"
#include "trackfiles/track_values.h"

#include "common/gx_lib.h"

namespace {
bool estEntete(QStringView element) {
    QString compact;
    for (const QChar c : element)
        if (!c.isSpace())
            compact += c;
    return compact.compare(u"Longtitude,Latitude,", Qt::CaseInsensitive) == 0;
}
} // namespace

PerformanceList LireCSV(const QString& texte, LectureEnv& env) {
    env.ligne = 10;
    Performance perf; // a CSV file gives no date: the record has none
    GpsTable& t = perf.tabGPS;
    const QStringView tout(texte);
    qsizetype debut = 0;
    env.ligne = 20;
    while (debut < tout.size()) {
        // Elements end at a line end or a ";".
        qsizetype fin = debut;
        while (fin < tout.size() && tout[fin] != u'\n' && tout[fin] != u';')
            ++fin;
        const QStringView element = tout.mid(debut, fin - debut).trimmed();
        debut = fin + 1;
        if (element.isEmpty() || (element.size() < 64 && estEntete(element)))
            continue;
        const int r = t.addRow();
        t.setValue(1, r, LitCoordonnee(ChampVue(element, 2, u',')));
        t.setValue(2, r, LitCoordonnee(ChampVue(element, 1, u',')));
    }
    perf.NbPoints = t.rows();
    PerformanceList perfs;
    if (perf.NbPoints > 0)
        perfs.push_back(std::move(perf));
    return perfs;
}

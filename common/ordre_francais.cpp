#include "common/ordre_francais.h"

#include <QCollator>
#include <QLocale>

namespace {
// One collator per thread: a collator is not safe to share between threads.
const QCollator& collateur() {
    thread_local const QCollator c = [] {
        QCollator francais(QLocale(QLocale::French, QLocale::France));
        // Case ignored; accents still weigh, after the letters.
        francais.setCaseSensitivity(Qt::CaseInsensitive);
        return francais;
    }();
    return c;
}
} // namespace

int CompareTextesFrancais(QStringView a, QStringView b) {
    const int r = collateur().compare(a, b);
    if (r != 0)
        return r < 0 ? -1 : 1;
    const int codes = a.compare(b);
    return codes < 0 ? -1 : codes > 0 ? 1 : 0;
}

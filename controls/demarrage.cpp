/*
 * Prepares each executable once its application object exists: regional conventions, Qt's
 * translation, then Tahoma only when a GUI application is running.
 */
#include "controls/demarrage.h"

#include "common/regional.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {
bool tahomaConnue() {
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}
} // namespace

bool EnregistrerTahoma(const QString& dossier) {
    if (tahomaConnue())
        return true;
    // Each file is added only if present; the final check alone decides the result.
    for (const char* fichier : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString chemin = QDir(dossier).filePath(QLatin1String(fichier));
        if (QFile::exists(chemin))
            QFontDatabase::addApplicationFont(chemin);
    }
    return tahomaConnue();
}

void PreparerApplication() {
    AppliquerLocaleRegionale();
    ChargerTraductionQt();
    // Font registration needs a QGuiApplication, so a console-only application skips it.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        EnregistrerTahoma();
}

#include "common/regional.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale LocaleRegionale(const QString& nomLocaleSysteme) {
    const QLocale systeme(nomLocaleSysteme);
    if (systeme.language() == QLocale::French)
        return systeme;
    return QLocale(QLocale::French, QLocale::France);
}

void AppliquerLocaleRegionale() {
    QLocale::setDefault(LocaleRegionale(QLocale::system().name()));
}

bool ChargerTraductionQt(const QString& dossier) {
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString ou =
        dossier.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : dossier;
    auto* traduction = new QTranslator(app);
    if (!traduction->load(QStringLiteral("qtbase_fr"), ou) ||
        !QCoreApplication::installTranslator(traduction)) {
        delete traduction;
        return false;
    }
    return true;
}

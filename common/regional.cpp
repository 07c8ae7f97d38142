/*
 * Picks the program's formatting locale and installs Qt's French translation, then a small
 * supplement for the file-icon provider's type texts. LocaleRegionale decides the locale, and
 * AppliquerLocaleRegionale makes it the default of every QLocale().
 */
#include "common/regional.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// The few texts of Qt's file dialogs that its French translation lacks (the
// type column of the file list), asked for after that translation.
class ComplementTraductionQt : public QTranslator {
public:
    using QTranslator::QTranslator;
    // No file is ever loaded into this translator, so isEmpty is overridden to report it as
    // holding texts.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override {
        // An empty result leaves the text to other translators or to its English source.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct {
            const char* anglais;
            const char* francais;
        } textes[] = {{"Folder", "Dossier"}, {"File Folder", "Dossier"},
                      {"Drive", "Lecteur"},  {"Shortcut", "Raccourci"},
                      {"Alias", "Alias"},    {"Unknown", "Inconnu"}};
        for (const auto& t : textes)
            if (qstrcmp(source, t.anglais) == 0)
                return QString::fromUtf8(t.francais);
        return {};
    }
};
} // namespace

QLocale LocaleRegionale(const QString& nomLocaleSysteme) {
    const QLocale systeme(nomLocaleSysteme);
    if (systeme.language() == QLocale::French)
        return systeme;
    // Any other language, including the C locale, falls back to French as written in France.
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
    // On failure the translator is deleted and the supplement is not installed, so nothing stays
    // installed.
    if (!traduction->load(QStringLiteral("qtbase_fr"), ou) ||
        !QCoreApplication::installTranslator(traduction)) {
        delete traduction;
        return false;
    }
    QCoreApplication::installTranslator(new ComplementTraductionQt(app));
    return true;
}

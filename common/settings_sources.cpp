/*
 * Checks map tile and elevation service templates and turns off those that fail. Both checks
 * accept an empty template, run the shared address test, then demand the placeholders their use
 * needs. RefuseSourcesIncorrectes applies the matching check to each of the four sources in the
 * Reglages passed in, clears each one that fails and returns one message for it.
 */
#include "common/settings_sources.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
// The common part of the template checks: an address whose placeholders,
// once given a value, leave a sound http(s) address.
QString erreurAdresse(const QString& modele) {
    const QString t = modele.trimmed();
    if (!t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("elle doit commencer par http:// ou https://");
    // The check runs after trimming, so only inner whitespace, such as a blank in the path, is
    // refused.
    if (t.contains(QRegularExpression(QStringLiteral("\\s"))))
        return QStringLiteral("elle ne doit pas contenir d'espace");
    QString essai = t;
    // Each lowercase placeholder becomes 0 so that QUrl's strict mode judges the rest; a template
    // ending in /{z}/{x}/{y}.png is tested as ending in /0/0/0.png.
    essai.replace(QRegularExpression(QStringLiteral("\\{[a-z]+\\}")), QStringLiteral("0"));
    const QUrl url(essai, QUrl::StrictMode);
    // An address that QUrl accepts but that has no host is refused too.
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("ce n'est pas une adresse valable");
    return {};
}

bool contient(const QString& t, const char* balise) {
    return t.contains(QLatin1String(balise));
}
} // namespace

QString ErreurModeleTuiles(const QString& modele) {
    if (modele.trimmed().isEmpty())
        return {};
    if (QString e = erreurAdresse(modele); !e.isEmpty())
        return e;
    // Tiles need all of {z}, {x} and {y}, or else {q}, so a template with only {z} and {x} is
    // refused.
    const bool xyz = contient(modele, "{z}") && contient(modele, "{x}") && contient(modele, "{y}");
    if (!xyz && !contient(modele, "{q}"))
        return QStringLiteral("elle doit contenir {z}, {x} et {y}, ou {q}");
    return {};
}

QString ErreurServiceAltitude(const QString& modele) {
    if (modele.trimmed().isEmpty())
        return {};
    if (QString e = erreurAdresse(modele); !e.isEmpty())
        return e;
    // {locations} alone is enough; otherwise {lat} and {lng} must both appear.
    if (!contient(modele, "{locations}") &&
        !(contient(modele, "{lat}") && contient(modele, "{lng}")))
        return QStringLiteral("elle doit contenir {locations}, ou {lat} et {lng}");
    return {};
}

QStringList RefuseSourcesIncorrectes(Reglages& r) {
    struct Source {
        const char* nom;
        QString* valeur;
        QString (*erreur)(const QString&);
        const char* effet;
    };
    const Source sources[] = {
        {"CarteRue", &r.CarteRue, &ErreurModeleTuiles, "les fonds rue sont désactivés"},
        {"CarteRelief", &r.CarteRelief, &ErreurModeleTuiles, "le fond relief est désactivé"},
        {"CarteSatellite", &r.CarteSatellite, &ErreurModeleTuiles,
         "le fond satellite est désactivé"},
        {"ServiceAltitude", &r.ServiceAltitude, &ErreurServiceAltitude,
         "la correction d'altitude par le service est désactivée"},
    };
    QStringList messages;
    for (const Source& s : sources) {
        const QString raison = s.erreur(*s.valeur);
        if (raison.isEmpty())
            continue;
        // The message quotes the refused value, so it is built before the value is cleared.
        messages << QStringLiteral("Réglage %1 refusé (« %2 ») : %3 ; %4.")
                        .arg(QLatin1String(s.nom), *s.valeur, raison, QString::fromUtf8(s.effet));
        s.valeur->clear();
    }
    return messages;
}

#include "trackfiles/track_format.h"

#include "trackfiles/fit_reader.h"
#include "trackfiles/tcx_reader.h"

#include "trackfiles/export_content.h"
#include "trackfiles/file_text.h"
#include "trackfiles/track_readers.h"

#include <QStringList>

#include <algorithm>

namespace {
// The text formats are read whole, the XML ones as they go (track_readers.h).
std::optional<PerformanceList> lireTXT(const QString& chemin, qint64 tailleMax, LectureEnv& env) {
    return LireTXT(DecoderTexte(LireFichier(chemin, tailleMax)), env);
}

std::optional<PerformanceList> lireKML(const QString& chemin, qint64 tailleMax, LectureEnv& env) {
    return LireKML(*OuvrirFichierLecture(chemin, tailleMax), env);
}

std::optional<PerformanceList> lireGPX(const QString& chemin, qint64 tailleMax, LectureEnv& env) {
    return LireGPX(*OuvrirFichierLecture(chemin, tailleMax), env);
}

std::optional<PerformanceList> lireCSV(const QString& chemin, qint64 tailleMax, LectureEnv& env) {
    return LireCSV(DecoderTexte(LireFichier(chemin, tailleMax)), env);
}

bool estBlanc(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The first character of a text past its byte-order mark and blanks; none
// when there is none.
qsizetype premierCaractere(QStringView texte) {
    qsizetype i = 0;
    if (texte.startsWith(u'\uFEFF'))
        ++i;
    while (i < texte.size() && estBlanc(texte[i]))
        ++i;
    return i;
}

// Where the first "fin" of a text ends; -1 when it has none.
qsizetype apres(QStringView texte, QStringView fin, qsizetype depuis = 0) {
    const qsizetype k = texte.indexOf(fin, depuis);
    return k < 0 ? -1 : k + fin.size();
}

// The name of an XML document's root element (its local part), past the
// declaration, comments, processing instructions and the document type;
// empty when the text is not XML or the name is not whole in it.
QStringView racineXML(QStringView texte) {
    qsizetype i = premierCaractere(texte);
    while (i < texte.size()) {
        if (texte[i] != u'<')
            return {};
        const QStringView reste = texte.sliced(i);
        qsizetype fin = -1;
        if (reste.startsWith(u"<?")) {
            fin = apres(reste, u"?>");
        } else if (reste.startsWith(u"<!--")) {
            fin = apres(reste, u"-->");
        } else if (reste.startsWith(u"<!")) {
            // A document type, with its internal subset between brackets.
            const qsizetype crochet = reste.indexOf(u'[');
            const qsizetype chevron = reste.indexOf(u'>');
            if (crochet >= 0 && (chevron < 0 || crochet < chevron)) {
                const qsizetype finSubset = apres(reste, u"]", crochet);
                fin = finSubset < 0 ? -1 : apres(reste, u">", finSubset);
            } else {
                fin = chevron < 0 ? -1 : chevron + 1;
            }
        } else {
            qsizetype n = 1;
            while (n < reste.size() && !estBlanc(reste[n]) && reste[n] != u'>' && reste[n] != u'/')
                ++n;
            if (n == reste.size())
                return {}; // the name may go on past the bytes looked at
            return NomLocalXML(reste.sliced(1, n - 1));
        }
        if (fin < 0)
            return {};
        i += fin;
        while (i < texte.size() && estBlanc(texte[i]))
            ++i;
    }
    return {};
}

// The program's TXT files open with their "[Date]" section.
bool reconnaitTXT(QByteArrayView debut) {
    const QString texte = DecoderTexte(debut.toByteArray());
    const qsizetype i = premierCaractere(texte);
    return i < texte.size() && texte[i] == u'[';
}

bool reconnaitKML(QByteArrayView debut) {
    return MemeNomXML(racineXML(DecoderTexte(debut.toByteArray())), QLatin1StringView("kml"));
}

bool reconnaitGPX(QByteArrayView debut) {
    return MemeNomXML(racineXML(DecoderTexte(debut.toByteArray())), QLatin1StringView("gpx"));
}

// The largest files read, so that a reading stays near a gigabyte at most.
// GPX is read as it goes and holds little more than its points (some 0.4
// times its size); a KML line is one XML text that the XML reader holds
// whole, two bytes a character (some 3.5 times its size); TXT and CSV are
// read whole and take some 9 and 4.5 times their size.
constexpr qint64 kMegaOctet = 1024 * 1024;

constexpr TrackFormat kFormats[] = {
    {FormatTXT, QLatin1StringView("txt"), QLatin1StringView("txt"),
     QLatin1StringView("Fichiers txt"), QLatin1StringView("Fichier TXT"), 128 * kMegaOctet,
     reconnaitTXT, lireTXT, ContenuTXT},
    {FormatKML, QLatin1StringView("kml"), QLatin1StringView("kml"),
     QLatin1StringView("Fichiers KML"), QLatin1StringView("Fichier KML"), 256 * kMegaOctet,
     reconnaitKML, lireKML, ContenuKML},
    {FormatGPX, QLatin1StringView("gpx"), QLatin1StringView("gpx"),
     QLatin1StringView("Fichiers GPX"), QLatin1StringView("Fichier GPX"), 512 * kMegaOctet,
     reconnaitGPX, lireGPX, ContenuGPX},
    {FormatCSV, QLatin1StringView("csv"), QLatin1StringView("csv"),
     QLatin1StringView("Fichiers CSV"), QLatin1StringView("Fichier CSV"), 256 * kMegaOctet, nullptr,
     lireCSV, ContenuCSV},
    {FormatFIT, QLatin1StringView("fit"), QLatin1StringView("fit"),
     QLatin1StringView("Fichiers FIT"), QLatin1StringView("Fichier FIT"), kTailleMaxFIT,
     EstFichierFIT, LireFichierFIT, nullptr},
    {FormatTCX, QLatin1StringView("tcx"), QLatin1StringView("tcx"),
     QLatin1StringView("Fichiers TCX"), QLatin1StringView("Fichier TCX"), kTailleMaxTCX,
     EstFichierTCX, LireFichierTCX, nullptr},
};

bool sert(const TrackFormat& f, UsageFormat usage) {
    return usage == UsageFormat::Lecture ? f.lire != nullptr : f.ecrire != nullptr;
}

// "(*.txt)|*.txt"
QString motif(const TrackFormat& f) {
    const QString extension(f.extension);
    return " (*." + extension + ")|*." + extension;
}

constexpr QLatin1StringView kNomAuto("auto");

// « Tous les fichiers de trace (*.txt *.kml ...)|*.txt;*.kml;... »: every
// format read, each file read by its content.
QString filtreTousLesFormats() {
    QStringList motifs;
    for (const TrackFormat& f : kFormats)
        if (f.lire)
            motifs << "*." + QString(f.extension);
    return "Tous les fichiers de trace (" + motifs.join(u' ') + ")|" + motifs.join(u';');
}
} // namespace

std::span<const TrackFormat> FormatsDeTrace() {
    return kFormats;
}

const TrackFormat* TrouverFormat(int numero) {
    for (const TrackFormat& f : kFormats)
        if (f.numero == numero)
            return &f;
    return nullptr;
}

int FormatDuNom(QStringView nom) {
    if (nom.compare(kNomAuto, Qt::CaseInsensitive) == 0)
        return FormatAuto;
    for (const TrackFormat& f : kFormats)
        if (nom.compare(f.nom, Qt::CaseInsensitive) == 0)
            return f.numero;
    return 0;
}

QString NomsDesFormats(UsageFormat usage) {
    QString noms = usage == UsageFormat::Lecture ? QString(kNomAuto) : QString();
    for (const TrackFormat& f : kFormats) {
        if (!sert(f, usage))
            continue;
        if (!noms.isEmpty())
            noms += u'|';
        noms += f.nom;
    }
    return noms;
}

QString FiltreDesFormats(UsageFormat usage) {
    QString filtre = usage == UsageFormat::Lecture ? filtreTousLesFormats() : QString();
    for (const TrackFormat& f : kFormats) {
        if (!sert(f, usage))
            continue;
        if (!filtre.isEmpty())
            filtre += u'|';
        filtre += QString(f.libelleListe) + motif(f);
    }
    return filtre;
}

int FormatDuFiltre(UsageFormat usage, int filterIndex) {
    int index = 0;
    if (usage == UsageFormat::Lecture && ++index == filterIndex)
        return FormatAuto;
    for (const TrackFormat& f : kFormats)
        if (sert(f, usage) && ++index == filterIndex)
            return f.numero;
    return filterIndex;
}

QString FiltreDuFormat(const TrackFormat& format) {
    return QString(format.libelleSeul) + motif(format) + u'|';
}

int FormatDuContenu(QByteArrayView debut) {
    const QByteArrayView vu = debut.first(std::min(debut.size(), kDebutReconnu));
    int parDefaut = 0;
    for (const TrackFormat& f : kFormats) {
        if (!f.reconnait) {
            if (parDefaut == 0)
                parDefaut = f.numero;
        } else if (f.reconnait(vu)) {
            return f.numero;
        }
    }
    return parDefaut;
}

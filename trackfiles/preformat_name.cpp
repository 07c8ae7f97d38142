/*
 * Builds an export file name by copying a pre-formatting text character by character and putting,
 * in place of each brace-delimited tag, a value taken from the given row. NomPreformate scans the
 * text and valeurDuTag resolves one tag. A row whose date is invalid makes a date tag fail, and
 * NomPreformate reports that failure through Messages.
 */
#include "trackfiles/preformat_name.h"

#include "common/runtime_error.h"

namespace {
QString valeurDuTag(const QString& tag, const LignePreformatage& ligne) {
    QString valeur;
    if (tag == u"Sport") {
        valeur = ligne.sport;
    } else if (tag == u"Lieu") {
        valeur = ligne.lieu;
    } else if (tag == u"Sous-lieu") {
        valeur = ligne.sousLieu.trimmed();
    } else if (tag == u"Date AAAA-MM-JJ" || tag == u"Date AAAAMMJJ") {
        // A date tag on a row without a valid date throws. The other tags never do.
        if (!ligne.datePerf.isValid())
            throw RuntimeError::typeIncompatible();
        valeur = ligne.datePerf.toString(tag == u"Date AAAAMMJJ" ? QStringLiteral("yyyyMMdd")
                                                                 : QStringLiteral("yyyy-MM-dd"));
    }
    // This applies to every tag's value, including the empty one given for an unknown tag name.
    valeur.replace(u'/', u'-');
    return valeur;
}
} // namespace

QString NomPreformate(const QString& chainePreformatage, bool perfDepuisListe,
                      const LignePreformatage& ligne, Messages& messages) {
    if (!perfDepuisListe)
        return {};
    QString nom;
    // etape is the step named in the error message: 10 while scanning and 20 while a tag is being
    // resolved.
    int etape = 0;
    try {
        etape = 10;
        QString tag;
        bool dansTag = false;
        // A tag left unclosed at the end is dropped along with its text, so "a{Lieu" gives "a". A
        // "{" inside a tag becomes part of the tag name.
        for (const QChar c : chainePreformatage) {
            if (dansTag) {
                if (c == u'}') {
                    etape = 20;
                    nom += valeurDuTag(tag, ligne);
                    dansTag = false;
                    etape = 10;
                } else {
                    tag += c;
                }
            } else if (c == u'{') {
                dansTag = true;
                tag.clear();
            } else {
                nom += c;
            }
        }
    } catch (const RuntimeError& e) {
        messages.critical(
            MessageErreurA(QStringLiteral("ERR-001.121 "), e,
                           QStringLiteral(" dans Feuille frmMain.VerifOption (ligne "), etape));
    }
    return nom;
}

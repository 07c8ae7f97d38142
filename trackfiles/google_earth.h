#pragma once
// The hand-off of the shown performance to a KML viewer: the track is written
// as temp.kml in the data folder and the viewer command is started on it,
// detached, without a shell, or, without a command, the file is opened the
// desktop's way (its default program for KML). The file stays while the
// viewer may read it: it is replaced at the next hand-off and removed when
// this object goes (the program's exit).
#include "common/messages.h"
#include "common/performance.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class RemiseGoogleEarth {
public:
    // Opens a file with the desktop's default program for it (the window:
    // QDesktopServices::openUrl); false when nothing could open it.
    using OuvreurFichier = std::function<bool(const QUrl&)>;

    // folder: where temp.kml is written; empty: the data folder. ouvrir: the
    // desktop's way, used when no viewer command is set or found.
    explicit RemiseGoogleEarth(Messages& messages, QString folder = {},
                               OuvreurFichier ouvrir = {});
    ~RemiseGoogleEarth();
    RemiseGoogleEarth(const RemiseGoogleEarth&) = delete;
    RemiseGoogleEarth& operator=(const RemiseGoogleEarth&) = delete;

    // Hands perfCourante over to the viewer named by the "VisionneuseKML"
    // setting. False, with the message shown, when there is no track to show
    // or nothing could be started.
    bool GoogleEarth(const Performance* perfCourante, const QString& visionneuseKML);

    // Removes the temp.kml written by the last hand-off, if any.
    void SupprimerTemporaire();
    QString cheminTemporaire() const;

    // The program and its arguments for a "VisionneuseKML" setting: the path
    // of an executable, or a command line split as a shell would split it
    // (without running one); empty: google-earth-pro when it is on the PATH,
    // else nothing (the desktop's way).
    static QStringList CommandeVisionneuse(const QString& reglage);

    // What the message says when nothing can open a KML file: what to install.
    static const QString AucuneVisionneuse;

private:
    Messages& m_messages;
    QString m_dossier;
    OuvreurFichier m_ouvrir;
    bool m_ecrit = false;
};

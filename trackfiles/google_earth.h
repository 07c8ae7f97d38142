#pragma once
// The hand-off of the shown performance to a KML viewer: the track is written
// as temp.kml in the data folder and the viewer command is started on it,
// detached, without a shell. The file stays while the viewer may read it: it
// is replaced at the next hand-off and removed when this object goes (the
// program's exit).
#include "common/messages.h"
#include "common/performance.h"

#include <QString>
#include <QStringList>

class RemiseGoogleEarth {
public:
    // folder: where temp.kml is written; empty: the data folder.
    explicit RemiseGoogleEarth(Messages& messages, QString folder = {});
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
    // else xdg-open.
    static QStringList CommandeVisionneuse(const QString& reglage);

private:
    Messages& m_messages;
    QString m_dossier;
    bool m_ecrit = false;
};

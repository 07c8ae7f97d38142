#pragma once
// The drawing of the track view, without the widget: the track plane (map
// background, track, altitude markers, start marker, waypoints, scale) and
// the altitude profile with its pointer read-out.
//
// Everything is drawn once per DrawTrajet into off-screen pictures at the
// view's device pixel ratio: the plane picture, the profile picture and the
// control's own surface (the scale labels in the margins). The pointer
// crosses are not part of any picture: Peindre() lays them over the pictures,
// so moving the pointer over a long track redraws nothing.
#include "common/int_table.h"
#include "common/messages.h"
#include "common/progress.h"
#include "trackview/fond_carte.h"
#include "trackview/trajet_geometrie.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QPainter;
class TileSource;

class TrajetDessin {
public:
    TrajetDessin();
    virtual ~TrajetDessin();

    // --- Properties set by the host before DrawTrajet ---
    int32_t MinLongCurrent = 0, MaxLongCurrent = 0;
    int32_t MinLatCurrent = 0, MaxLatCurrent = 0;
    int32_t MinAltCurrent = 0, MaxAltCurrent = 0;
    FondCarte TrajetPlan = FondCarte::Aucun;
    int TrajetCol = 1; // 1-9 into TabCouleurTrajet
    bool TrajetStart = false;
    bool TrajetAltMax = false;
    bool TrajetAltMin = false;
    int FixAltitude = 0; // >= 1: the profile runs from 0 to this many metres

    // Copies the table; a table without a cell (1, 1) gives an empty copy.
    void setTabGPS(const GpsTable& table);
    void setTabWP(const WaypointTable& table);
    const GpsTable& tabGPS() const { return m_gps; }
    const WaypointTable& tabWP() const { return m_wp; }

    bool TrajetEchelle() const { return m_echelle; }
    // Draws the scales in margins; re-lays the view out at once.
    void setTrajetEchelle(bool echelle);

    // The view's size in logical pixels and its device pixel ratio; lays the
    // view out. The pictures are made anew by the next DrawTrajet.
    void setTaille(int width, int height, double ratio = 1.0);
    int largeur() const { return m_w; }
    int hauteur() const { return m_h; }
    double ratioPixels() const { return m_ratio; }

    // Where messages go (none: AucunMessage(), the log), the wait panel of map
    // downloads and the source of map pictures (none: only cached tiles are
    // drawn). A new source (or new settings of it) forgets the tiles kept in
    // memory.
    void setMessages(Messages* messages);
    void setProgress(Progress* progress);
    void setTileSource(TileSource* source) { m_carte.setTileSource(source); }

    // Draws the background, the track and its markers, the profile, the
    // scales and the waypoints. Called while a map download of an earlier
    // drawing is running, it stops that download, which then gives way to a
    // drawing with the properties as they are now.
    //
    // The map tiles of the last drawing stay in memory: drawing the same
    // track and background again (a resize) only places them again and
    // fetches nothing but tiles it had not needed yet. A background that
    // could not be had, or cannot be drawn, says why once and is not asked
    // for again until the track or the background changes.
    void DrawTrajet();
    // Draws the profile picture again from the current track and range (the
    // profile half of DrawTrajet, after one has laid the track out).
    void DessineProfil() { dessineProfil(); }
    // Clears the plane and the profile; the pictures stay.
    void Cls();
    // True after a DrawTrajet that had an extent to fit, until Cls.
    bool Dessine() const { return m_dessine; }

    // The pointer moved to (x, y) of the profile's drawable area. When it
    // gives a read-out, moves the marks (a ring on the plane at the point, a
    // vertical line and, unsqueezed, a cross on the profile) and returns the
    // event's X (a fractional point index when the profile is squeezed) and Y.
    std::optional<QPointF> PointeurProfil(double x, double y);

    // --- Layout (logical pixels of the view) ---
    // Outer boxes, the one-pixel frame included; the drawable areas inside.
    QRect cadrePlan() const { return m_cadrePlan; }
    QRect cadreProfil() const { return m_cadreProfil; }
    QRect zonePlan() const { return m_cadrePlan.adjusted(1, 1, -1, -1); }
    QRect zoneProfil() const { return m_cadreProfil.adjusted(1, 1, -1, -1); }

    // --- What was drawn ---
    const QImage& imagePlan() const { return m_plan; }
    const QImage& imageProfil() const { return m_profil; }
    const QImage& imageFond() const { return m_fond; }
    // The scale labels, laid over everything (transparent elsewhere).
    const QImage& imageEtiquettes() const { return m_dessus; }
    const std::vector<QPoint>& pixelsPoints() const { return m_pixels; }
    const std::vector<QPoint>& pixelsWayPoints() const { return m_pixelsWP; }
    int64_t echelleProfil() const { return m_q; }
    std::optional<QPoint> croixPlan() const { return m_croixPlan; }
    // The profile's column under the pointer (its vertical line).
    std::optional<int> ligneProfil() const { return m_ligneProfil; }
    // The decoded map tiles kept for the next drawing.
    int tuilesEnMemoire() const { return m_carte.tuilesEnMemoire(); }

    // Paints the view as it stands (pictures, frames, crosses) with the
    // painter's origin at the view's top-left corner.
    void Peindre(QPainter& p) const;
    // The same, as a picture of the view's size at its pixel ratio.
    QImage Image() const;
    // The plane as it stands on screen (without the profile and margins).
    QImage ImagePlanEcran() const;

    // The colours of the view.
    static constexpr QRgb kFond = kFondPlan; // RGB(192,192,255)
    static constexpr QRgb kFondControle = 0xfff0f0f0u;
    static constexpr QRgb kCadre = 0xff404040u;
    static constexpr QRgb kCroix = 0xffffffffu;
    // The pointer's ring on the plane: dark, light, dark from outside in.
    static constexpr int kAnneauExterieur = 7, kAnneauInterieur = 5, kAnneauCentre = 2;

protected:
    // Called after the view's look changed (the widget schedules a repaint).
    virtual void aRepeindre() {}
    // Called as each drawing starts (the widget takes its current size).
    virtual void avantDessin() {}
    Messages* messages() const { return m_messages; }

private:
    void disposer();
    void dessineUneFois();
    void plageProfil();
    int ecartProfil() const;
    void nouveauPlan();
    void dessinePoints();
    void dessineDepart();
    void dessineProfil();
    void dessineEchelles();
    void dessineWayPoints();
    void critique(const QString& text) const;
    Bornes bornes() const;
    int32_t altitude(int i) const;
    int32_t distance(int i) const;
    QImage nouvelleImage(int w, int h, QRgb fill) const;
    QImage nouvelleImageTransparente(int w, int h) const;
    QRgb couleurTrajet() const;

    GpsTable m_gps{4};
    WaypointTable m_wp{5};
    bool m_echelle = false;
    int m_ecartProfil = 0; // room added left of the profile for its labels
    int m_w = 0, m_h = 0;
    double m_ratio = 1;
    QRect m_cadrePlan, m_cadreProfil;
    QFont m_font;

    Messages* m_messages = &AucunMessage();
    Progress* m_progress = nullptr;
    NullProgress m_sansPanneau;
    // The map background: the tiles of the last drawing and what is known
    // of the background while the track and the background stay the same.
    FondDeCarte m_carte;

    bool m_enCours = false;   // a DrawTrajet is running
    bool m_redemande = false; // a DrawTrajet came while it ran

    // What was drawn.
    QImage m_plan, m_profil, m_fond, m_dessus;
    Projection m_proj;
    std::vector<QPoint> m_pixels, m_pixelsWP;
    int64_t m_q = 0;
    int32_t m_amin = 0, m_amax = 0;
    bool m_plat = false; // a flat track: one altitude, its line in the middle
    bool m_dessine = false;

    // What the screen shows.
    bool m_planAffiche = false;
    bool m_profilAffiche = false;
    std::optional<QPoint> m_croixPlan;
    struct CroixProfil {
        int x1, x2, y, xv;
    };
    std::optional<CroixProfil> m_croixProfil;
    std::optional<int> m_ligneProfil;

    QImage m_depart, m_departHaut, m_departDroite;
};

// The start-marker pictures (32 x 32, pure red transparent): 0 normal
// (anchored bottom-left), 1 near the top edge (anchored top-right), 2 near
// the right edge (anchored bottom-right).
QImage ImageDepart(int variante);

// The altitude chevron at (x, y): kind 1 points up, kind 2 down.
void DrawAltMarker(QImage& s, int x, int y, int kind, QRgb colour);

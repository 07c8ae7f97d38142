#pragma once
// GxCarteListe: the map of the main list as a control. It draws the tracks
// of the outings it is given over the background chosen (carte_liste.h),
// the view fitted at first to them all. The wheel zooms about the pointer
// and a drag moves the map: the picture follows at once, and is drawn again
// (with the tiles the new view needs) once the pointer rests. The outing of
// the track under the pointer is reported (Survol), a click on it
// (ChoixSortie) and a double click (DoubleClicSortie), each with its index
// among the outings given (-1 for none). The outing chosen is drawn over
// the others.
#include "trackview/carte_liste.h"
#include "trackview/fond_carte.h"

#include <QImage>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class GxAttente;

class GxCarteListe : public QWidget {
    Q_OBJECT

public:
    explicit GxCarteListe(QWidget* parent = nullptr);
    ~GxCarteListe() override;

    // Where messages go: the background's, and a track that cannot be read.
    void setMessages(Messages* messages);
    // The outings and the reader of their tracks: a first reading measures
    // them and the view takes them all in (drawn at the next paint).
    void setSorties(std::vector<SortieCarte> sorties, LecteurTraces lecteur);
    const std::vector<SortieCarte>& sorties() const { return m_sorties; }
    // The extent of all the tracks; none when no outing has one.
    const std::optional<Bornes>& etendue() const { return m_tout; }

    // The background, numbered as the "TrajetMap" setting; its source of
    // tiles (none: only cached tiles).
    void setFond(FondCarte fond);
    FondCarte fond() const { return m_typeFond; }
    void setTileSource(TileSource* source) { m_fond.setTileSource(source); }
    GxAttente* attente() const { return m_attente; }

    // The area shown, as the track view fits its track into its plane.
    const Bornes& vue() const { return m_vue; }
    void setVue(const Bornes& vue);
    // Back to the view of all the tracks.
    void ToutVoir();
    // What the wheel (facteur 2: twice as close, about the pointer) and a
    // drag do; the view is drawn again a moment later.
    void Zoom(QPointF pointeur, double facteur);
    void Deplace(QPointF decalage);
    // Draws the view now, if a drawing is due.
    void Dessine();
    bool dessinPrevu() const { return m_aDessiner; }

    // The outing of the track under a point of the control, if any.
    std::optional<size_t> SortieSous(QPoint point) const;
    // The outing chosen, drawn over the others in a wider stroke.
    void setChoix(std::optional<size_t> sortie);
    std::optional<size_t> choix() const { return m_choix; }

    // The picture as the control shows it (the choice included), and what
    // its last drawing drew.
    const QImage& Image() const { return m_image; }
    int tracesDessinees() const { return m_dessin ? m_dessin->traces() : 0; }

signals:
    void Survol(int sortie);
    void ChoixSortie(int sortie);
    void DoubleClicSortie(int sortie);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void prevoitDessin(int delaiMs);
    void dessineUneFois();
    void montreChoix();
    void survole(QPoint point);
    double ratio() const;

    Messages* m_messages = &AucunMessage();
    std::vector<SortieCarte> m_sorties;
    LecteurTraces m_lecteur;
    std::optional<Bornes> m_tout;
    Bornes m_vue;
    FondCarte m_typeFond = FondCarte::Aucun;
    FondDeCarte m_fond;
    GxAttente* m_attente = nullptr;

    // The last drawing, the picture shown (with the choice), and how the
    // view moved since (the picture placed accordingly until drawn again).
    std::unique_ptr<CarteListe> m_dessin;
    QImage m_image;
    QTransform m_apercu;
    QTimer m_minuterie;
    bool m_aDessiner = false;
    bool m_enCours = false;
    bool m_redemande = false;
    bool m_lectureEnEchec = false;

    std::optional<size_t> m_choix;
    int m_survol = -1;
    // The pointer pressed, and whether it has moved enough to drag the map.
    std::optional<QPointF> m_appui;
    QPointF m_dernier;
    bool m_glisse = false;
};

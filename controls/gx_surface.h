#pragma once
// Base of the owner-drawn controls: the control composes its whole picture on
// an off-screen surface of its own size (at the screen's pixel ratio) and the
// screen is repainted from that surface in one piece.
#include <QImage>
#include <QWidget>

class QPainter;

// The keyboard's mark: a dotted 1-pixel frame in the text colour along the
// inside of r (for the controls that are no GxSurface, such as the track
// view).
void DessineMarqueClavier(QPainter& p, const QRect& r, const QPalette& palette);

class GxSurface : public QWidget {
    Q_OBJECT

public:
    explicit GxSurface(QWidget* parent = nullptr);

    // The control's current picture (logical size = the control's size).
    const QImage& surface() const { return m_surface; }

    // The keyboard's mark (a dotted inner frame in the text colour) is drawn
    // over the picture while the control has the focus, or while forced on
    // (a grid's current header button).
    void setMarqueClavier(bool on);
    bool MarqueClavierVisible() const;

protected:
    // Composes the whole picture on m_surface.
    virtual void Dessine() = 0;
    // Makes sure the surface matches the control's size, composes the picture
    // and schedules the repaint of the whole control.
    void Redessine();
    // Makes sure the surface matches the control's size; true when it was made
    // anew (its content is then undefined).
    bool PrepareSurface();

    void paintEvent(QPaintEvent* event) override;
    // Where the keyboard's mark goes: an inner frame 2 pixels in by default.
    virtual QRect rectMarqueClavier() const;

    QImage m_surface;

private:
    bool m_marqueForcee = false;
};

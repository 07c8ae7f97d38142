#pragma once
// The program's push button: three looks ("ButtonStyle" 1 Windows XP, 2
// Windows 7, 3 MacOS), four shapes (a rectangle with cut corners or slanted
// tabs that interlock), hover and pressed looks, a caption, a picture with red
// as its transparent colour, a triangle arrow and, at its right end, a filter
// zone with events of its own (the grid's column headers).
//
// Events: Click, MouseDown, MouseUp, MouseMove, FiltreClick, FiltreMouseDown,
// FiltreMouseUp, FiltreMouseMove (declared, never raised). Button is the mouse
// button (1 left, 2 right, 4 middle), Shift the keyboard state (1 Shift, 2
// Ctrl, 4 Alt), X and Y the pointer in pixels. A press raises MouseDown, the
// release MouseUp then Click.
#include "controls/gx_surface.h"

#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <cstdint>

class GxButton : public GxSurface {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)
    Q_PROPERTY(int GxAlignement READ GxAlignement WRITE setGxAlignement)
    Q_PROPERTY(int GxArrowDirection READ GxArrowDirection WRITE setGxArrowDirection)
    Q_PROPERTY(int GxArrowPosition READ GxArrowPosition WRITE setGxArrowPosition)
    Q_PROPERTY(int ButtonForm READ ButtonForm WRITE setButtonForm)
    Q_PROPERTY(int ButtonTheme READ ButtonTheme WRITE setButtonTheme)
    Q_PROPERTY(bool ButtonFilter READ ButtonFilter WRITE setButtonFilter)
    Q_PROPERTY(bool FiltreOrange READ FiltreOrange WRITE setFiltreOrange)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(int ScaleMode READ ScaleMode WRITE setScaleMode)

public:
    explicit GxButton(QWidget* parent = nullptr);
    GxButton(const QString& caption, QWidget* parent);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    int GxAlignement() const { return m_alignement; }
    void setGxAlignement(int flags);
    int GxArrowDirection() const { return m_arrowDirection; }
    void setGxArrowDirection(int direction);
    int GxArrowPosition() const { return m_arrowPosition; }
    void setGxArrowPosition(int position);
    int ButtonForm() const { return m_form; }
    void setButtonForm(int form);
    int ButtonTheme() const { return m_theme; }
    void setButtonTheme(int theme);
    bool ButtonFilter() const { return m_filter; }
    void setButtonFilter(bool on);
    bool FiltreOrange() const { return m_orange; }
    void setFiltreOrange(bool on);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    int ScaleMode() const { return m_scaleMode; }
    void setScaleMode(int mode) { m_scaleMode = mode; }
    // The caption font's size in points.
    void setFontSize(double points);
    // The caption's letter that Alt+letter presses, underlined in the
    // caption (its first occurrence, whatever the letter case); a null
    // letter removes it.
    void setMnemonique(QChar lettre);
    QChar Mnemonique() const { return m_mnemonique; }
    // What Space and Enter do on the focused button, and Alt+letter: Click.
    void appuieClavier();

    // Inner state, for the controls built from buttons and for tests.
    bool isPressed() const { return m_pressed; }
    bool isHover() const { return m_hover; }
    bool isFilterHover() const { return m_filterHover; }
    QRect filterZone() const;
    // The outline of the shape: f = 1 for the drawn outline, 0 for the window's
    // shape.
    QPolygon formPolygon(int f) const;

signals:
    void Click();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void FiltreClick();
    void FiltreMouseDown(int Button, int Shift, int X, int Y);
    void FiltreMouseUp(int Button, int Shift, int X, int Y);
    void FiltreMouseMove(int Button, int Shift, int X, int Y);

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The caption as drawn: the mnemonic letter marked with "&".
    QString captionDessinee() const;
    int look() const;
    bool grandLook3() const;
    // Computes hover and filter hover at (x, y); true when either changed.
    bool majSurvol(int x, int y);
    void appliqueForme();
    void dessineFond(bool presse, bool survol);
    void dessineCaption(bool survol);
    void dessineFleche();
    void dessineFiltre();
    void dessineBiseau(bool presse, bool survol);
    void dessineBordLook3(bool survol);
    void dessineImage();
    QImage masqueLook3() const;

    QString m_caption;
    QImage m_picture;
    int m_pictureW = 0;
    int m_pictureH = 0;
    int m_alignement;
    int m_arrowDirection = 0;
    int m_arrowPosition = 0;
    int m_form = 0;
    int m_theme = 1;
    bool m_filter = false;
    bool m_orange = false;
    int m_mousePointer = 0;
    int m_scaleMode = 3;
    QFont m_font;

    bool m_pressed = false;
    bool m_hover = false;
    bool m_filterHover = false;
    QChar m_mnemonique;
    int m_raccourci = 0; // the shortcut grabbed for the mnemonic (0: none)
};

// Turns a mouse event's buttons and modifiers into the Button and Shift words
// of the controls' events.
int BoutonSouris(Qt::MouseButtons buttons);
int EtatClavier(Qt::KeyboardModifiers modifiers);

#pragma once
// Vertical or horizontal scroll bar made of three buttons (two arrows and a
// thumb) over a gradient track. It counts in steps of `Pas` content pixels,
// decides itself whether it is enabled (the content does not fit) and raises
// Change after every move of the thumb, with Value already updated.
//
// Geometry (vertical; a horizontal bar swaps widths and heights): arrows of
// a × a pixels at both ends (a = the bar's width), track T = H − 2a, visible
// length V, q pixels of track per step, thumb of length L at offset p from
// the end of the first arrow.
#include "controls/gx_surface.h"

#include <QTimer>

#include <cstdint>

class GxButton;

class GxScrollBar : public GxSurface {
    Q_OBJECT
    Q_PROPERTY(int TypeScrollBar READ TypeScrollBar WRITE setTypeScrollBar)
    Q_PROPERTY(int Pas READ Pas WRITE setPas)
    Q_PROPERTY(int NbPas READ NbPas WRITE setNbPas)
    Q_PROPERTY(bool HeaderFixe READ HeaderFixe WRITE setHeaderFixe)
    Q_PROPERTY(bool BottomTotal READ BottomTotal WRITE setBottomTotal)
    Q_PROPERTY(int Value READ Value)
    Q_PROPERTY(bool Enabled READ Enabled)

public:
    explicit GxScrollBar(QWidget* parent = nullptr);

    enum TypeMove { VersDebut = 1, VersFin = 2, VersPas = 4 };

    // 0 vertical, 1 horizontal.
    int TypeScrollBar() const { return m_type; }
    void setTypeScrollBar(int type);
    int Pas() const { return m_pas; }
    void setPas(int pixels);
    int NbPas() const { return m_n; }
    // Sets the number of steps of the content: the thumb goes back to the start
    // and the bar decides whether it is enabled.
    void setNbPas(int n);
    bool HeaderFixe() const { return m_headerFixe; }
    void setHeaderFixe(bool on);
    bool BottomTotal() const { return m_bottomTotal; }
    void setBottomTotal(bool on);
    int Value() const { return m_value; }
    // True when the content does not fit.
    bool Enabled() const { return m_actif; }
    void setButtonStyle(int style);

    // 1: to the start; 2: to the end; 4: to nbPas steps from the start.
    void MoveScrollBar(int type, int nbPas = 0);

    // Inner arithmetic, for the owners' layouts and for tests.
    double pixelsParPas() const { return m_q; }    // q
    double longueurCurseur() const { return m_L; } // L
    double position() const { return m_p; }        // p
    int longueurPiste() const { return m_T; }      // T
    int longueurVisible() const { return m_V; }    // V
    int tailleFleche() const { return m_a; }       // a
    GxButton* premiereFleche() const { return m_fleche1; }
    GxButton* secondeFleche() const { return m_fleche2; }
    GxButton* curseur() const { return m_curseur; }

signals:
    void Change();

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void nommeFleches();
    bool vertical() const { return m_type == 0; }
    void calculeGeometrie();
    void calculePas();
    // Recomputes q and L and the enabled state; keeps the thumb in the track.
    void actualise();
    void place();
    // Moves the thumb to offset p; false when it stopped at an end (or the bar
    // is disabled).
    bool deplace(double p);
    void appuiFleche(int sens);
    void repetition();

    int m_type = 0;
    int m_pas = 1;
    int m_n = 0;
    bool m_headerFixe = false;
    bool m_bottomTotal = false;
    bool m_actif = false;
    int m_value = 0;
    int m_a = 0;
    int m_T = 0;
    int m_V = 0;
    double m_q = 2.0;
    double m_L = 0;
    double m_p = 0;
    int m_prise = 0; // where the thumb was grabbed
    int m_sens = 0;  // arrow held: -1 towards the start, +1 towards the end
    QTimer m_repetition;

    GxButton* m_fleche1;
    GxButton* m_fleche2;
    GxButton* m_curseur;
};

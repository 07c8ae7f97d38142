#pragma once
// The main window's bottom bar: 21 pixels high, as wide as its parent and
// docked to its bottom edge, with panels of text and icons.
#include "controls/gx_surface.h"

#include <QString>
#include <QVector>

class GxStatusBar : public GxSurface {
    Q_OBJECT

public:
    explicit GxStatusBar(QWidget* parent = nullptr);

    // Appends a panel with an empty text; icon 0 is none, 1-5 one of the bar's
    // icons.
    void AddPanel(int p_lngWidth, int p_intIconIndex);
    // Sets the text of panel index (from 1) and repaints.
    void setPanelText(int p_intIndex, const QString& text);
    QString PanelText(int p_intIndex) const;
    int PanelCount() const { return int(m_panels.size()); }
    // The panel's width as drawn: its own, or wider when its text needs more
    // (the icon, the text and a few pixels to the frame), so that a text is
    // never cut.
    int PanelWidth(int p_intIndex) const;

    static constexpr int kHauteur = 21;

protected:
    void Dessine() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ancre();
    int largeur(int i) const;

    struct Panneau {
        int largeur;
        int icone;
        QString texte;
    };
    QVector<Panneau> m_panels;
};

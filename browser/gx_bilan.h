#pragma once
// GxBilan: the chart of the "Bilan" as a control. It draws the Bilan it is
// given (bilan_graphique.h) at its own size, tells what the pointer points at
// (Survol, with the status line's text, empty when nothing) and reports a
// right click (MouseRight, at the pointer's screen position).
#include "browser/bilan_graphique.h"
#include "controls/gx_surface.h"

#include <QFont>

#include <optional>

class GxBilan : public GxSurface {
    Q_OBJECT

public:
    explicit GxBilan(QWidget* parent = nullptr);

    void setBilan(const Bilan& bilan, const OptionsGraphiqueBilan& options);
    const Bilan& bilan() const { return m_bilan; }
    const OptionsGraphiqueBilan& options() const { return m_options; }
    // The layout of the picture as drawn now.
    const MiseEnPageBilan& miseEnPage() const { return m_page; }
    // The chart alone, at the control's size, for "Enregistrer l'image".
    QImage Image() const;

signals:
    void Survol(const QString& texte);
    void MouseRight(QPoint global);

protected:
    void Dessine() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void pointe(std::optional<PointeBilan> pointe);

    Bilan m_bilan;
    OptionsGraphiqueBilan m_options;
    MiseEnPageBilan m_page;
    QFont m_font;
    std::optional<PointeBilan> m_pointe;
};

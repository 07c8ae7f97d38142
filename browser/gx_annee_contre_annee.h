#pragma once
// GxAnneeContreAnnee: « Année contre année » as a control. It draws the years'
// curves it is given (annee_contre_annee.h) at its own size and reports a
// right click (MouseRight, at the pointer's screen position).
#include "browser/annee_contre_annee.h"
#include "controls/gx_surface.h"

#include <QFont>

#include <vector>

class GxAnneeContreAnnee : public GxSurface {
    Q_OBJECT

public:
    explicit GxAnneeContreAnnee(QWidget* parent = nullptr);

    void setCourbes(std::vector<CourbeAnnee> courbes, const OptionsAnneeContreAnnee& options);
    const std::vector<CourbeAnnee>& courbes() const { return m_courbes; }
    const OptionsAnneeContreAnnee& options() const { return m_options; }
    const MiseEnPageAnnees& miseEnPage() const { return m_page; }
    // The curves alone, at the control's size, for "Enregistrer l'image".
    QImage Image() const;

signals:
    void MouseRight(QPoint global);

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<CourbeAnnee> m_courbes;
    OptionsAnneeContreAnnee m_options;
    MiseEnPageAnnees m_page;
    QFont m_font;
};

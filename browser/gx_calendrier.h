#pragma once
// GxCalendrier: the « Calendrier » of the training log as a control. It draws
// one month of the outings it is given (calendrier_dessin.h) at its own size,
// names the outing under the pointer (Survol, the status line's text, empty
// when none), reports a left click on an outing (ChoixSortie, with its key)
// and a right click (MouseRight, at the pointer's screen position).
#include "browser/calendrier_dessin.h"
#include "controls/gx_surface.h"

#include <QFont>

#include <optional>
#include <vector>

class GxCalendrier : public GxSurface {
    Q_OBJECT

public:
    explicit GxCalendrier(QWidget* parent = nullptr);

    // The outings, and the month shown: the month of the latest dated one
    // (the current month when none is dated).
    void setSorties(std::vector<SortieRecord> sorties, bool nautique);
    const std::vector<SortieRecord>& sorties() const { return m_sorties; }

    void setMois(int annee, int mois);
    int annee() const { return m_annee; }
    int mois() const { return m_mois; }
    // The month before or after the one shown.
    void MoisPrecedent();
    void MoisSuivant();

    const MiseEnPageCalendrier& miseEnPage() const { return m_page; }
    // The month alone, at the control's size, for "Enregistrer l'image".
    QImage Image() const;

    // The status line's text for an outing: « lun. 15 janv. 2024 08:00 - Vélo
    // - Lyon : 30 km en 01:00:00 0' ».
    QString TexteSortie(size_t sortie) const;

signals:
    void Survol(const QString& texte);
    void ChoixSortie(qint64 cle);
    void MouseRight(QPoint global);

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void pointe(std::optional<size_t> sortie);

    std::vector<SortieRecord> m_sorties;
    bool m_nautique = false;
    int m_annee = 0, m_mois = 1;
    MiseEnPageCalendrier m_page;
    QFont m_font;
    std::optional<size_t> m_pointee;
};

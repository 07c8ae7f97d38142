#pragma once
// The filter pop-up of a grid column: the column's distinct values, each
// ticked or not by a press, the check box "Entre 2 valeurs" (columns that
// are not text), and the buttons "Tous" (no filter on the column) and
// "Filtrer" (keep the rows holding one of the ticked values, or lying
// between the two ticked values). Raises Filtered when the column's
// condition changed.
#include "common/messages.h"
#include "controls/gx_surface.h"
#include "listing/grid_data.h"

#include <vector>

class GxButton;
class GxCheckBox;
class GxScrollBar;

class GxFilterMenu : public GxSurface {
    Q_OBJECT

public:
    explicit GxFilterMenu(QWidget* parent = nullptr);

    clsColumns* clsColumn() const { return m_col; }
    void setClsColumn(clsColumns* column) { m_col = column; }
    void setButtonStyle(int style);
    // Where the menu reports; none (nullptr) is AucunMessage().
    void setMessages(Messages* messages) { m_messages = messages ? messages : &AucunMessage(); }

    // Rebuilds the list from the column's values, nothing ticked.
    void Montre();
    // The values listed (cell texts) and their ticked marks.
    int NombreValeurs() const { return int(m_lignes.size()); }
    const clsRows& Ligne(int i) const { return m_lignes.at(size_t(i - 1)); }
    // Switches the mark of value i (from 1); false beyond the last value.
    bool Coche(int i);
    void setEntre(bool on);
    bool Entre() const;
    bool EntreVisible() const;
    // The two buttons' actions.
    void Tous();
    void Filtrer();
    GxButton* BoutonTous() const { return m_tous; }
    GxButton* BoutonFiltrer() const { return m_filtrer; }
    GxCheckBox* CaseEntre() const { return m_entre; }
    QRect ZoneListe() const;

signals:
    void Filtered();

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void place();

    clsColumns* m_col = nullptr;
    Messages* m_messages = &AucunMessage();
    std::vector<clsRows> m_lignes;
    GxScrollBar* m_vs;
    GxCheckBox* m_entre;
    GxButton* m_tous;
    GxButton* m_filtrer;
};

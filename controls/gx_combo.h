#pragma once
// Drop-down list with a second mode offering nine colour swatches instead of
// texts. The open list is a pop-up window of its own, placed under the
// control (above it when the screen has no room below) and kept on the
// screen, so that no frame or neighbouring control ever clips it. It is drawn
// as the lower part of the control's open picture: the closed control with
// its rows (or swatches) below.
//
// Events: Change (an item or swatch was chosen), ComboOpen(open) (the list
// opened or closed), Pointe(item) (the open list points at another item, by
// the pointer or the arrows; what a screen reader follows).
//
// Keys: Alt+Down or F4 open the list; in it Up/Down point, Enter takes,
// Escape closes. Closed, Up/Down choose the neighbouring item.
#include "common/shared_tables.h"
#include "controls/gx_surface.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class GxButton;
class GxComboListe;
struct VirtualDC;

class GxCombo : public GxSurface {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int Item READ Item WRITE setItem)
    Q_PROPERTY(int ItemCount READ ItemCount)
    Q_PROPERTY(bool ColCombo READ ColCombo WRITE setColCombo)
    Q_PROPERTY(int ColSel READ ColSel WRITE setColSel)

public:
    explicit GxCombo(QWidget* parent = nullptr);
    ~GxCombo() override;

    QString Text() const { return m_text; }
    // Chooses the first item equal to the text; a text that is no item changes
    // nothing.
    void setText(const QString& text);
    int Item() const { return m_item; }
    // Chooses item 1 … ItemCount; any other value changes nothing.
    void setItem(int item);
    int ItemCount() const { return int(m_items.size()); }
    bool ColCombo() const { return m_colCombo; }
    void setColCombo(bool on);
    int ColSel() const { return m_colSel; }
    void setColSel(int swatch);
    void setButtonStyle(int style);

    // Appends an item; with a key other than 0 the item can also be found by
    // that key. A key already in use throws RuntimeError 457.
    void AddItem(const QString& item, int32_t key = 0);
    // position ≠ 0: removes the item at that position. Otherwise removes the
    // first item equal to the text whatever its letter case; when it was the
    // chosen text and items remain, item 1 is chosen and Change is raised.
    void RemoveItem(const QString& item, int32_t position = 0);
    // Empties the list; the chosen text stays.
    void RemoveAllItems();
    // Adds each field of a ";"-separated list.
    void StringToCbo(const QString& list);
    // Every item followed by ";".
    QString CboToString() const;
    // The nine swatch colours (red + 256 × green + 65 536 × blue), index 1-9;
    // a value of 0 or below is an empty swatch.
    void SetTabCouleur(const std::array<int32_t, 10>& colours);
    void SetTabCouleur(const std::array<CouleurRGB, 10>& colours);

    // The position of the item added with this key, 0 when none.
    int IndexDeCle(int32_t key) const;
    QString ItemText(int item) const;
    bool isOpen() const { return m_open; }
    bool isHover() const { return m_hover; }
    // Height while closed (Hc) and row height (r).
    int hauteurFermee() const { return m_hc; }
    int hauteurLigne() const { return m_r; }
    // Height of the open picture: Hc + ItemCount × r + 1 (list) or Hc + 3r + 3
    // (swatches); the pop-up shows it from Hc down.
    int hauteurOuverte() const;
    GxButton* fleche() const { return m_fleche; }
    // The open list's pop-up window (hidden while closed) and its picture.
    QWidget* liste() const;
    const QImage& surfaceListe() const;
    // The item (or swatch, 1-9) the open list points at; 0 when none.
    int ItemPointe() const { return m_item; }
    // Where item i (or swatch i) is drawn in the open list.
    QRect RectItem(int i) const;

signals:
    void Change();
    void ComboOpen(bool open);
    void Pointe(int item);

protected:
    void Dessine() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class GxComboListe;
    void bascule();
    void ouvre();
    // Closes the list (the pop-up has gone); raises ComboOpen(false).
    void fermee();
    void placeFleche();
    void placeListe();
    // The pointer at y of the open picture chooses the pointed row or swatch.
    void pointe(double x, double y);
    // A click in the open list, or Enter: takes the pointed item and closes.
    void choisitPointe();
    // Up (-1) or Down (+1) in the open list.
    void deplaceChoix(int sens);
    // Up (-1) or Down (+1) on the closed combo: the item is chosen.
    void choisitVoisin(int sens);
    // The control's picture, W × H, closed or open (the rows or swatches below Hc).
    void dessine(QImage& s, int W, int H, bool ouvert);
    void dessineNuancier(QImage& s, int W, int H);
    int look() const { return m_style >= 1 && m_style <= 3 ? m_style : 1; }

    QStringList m_items;
    QList<int32_t> m_keys;
    QString m_text;
    int m_item = 0;
    bool m_colCombo = false;
    int m_colSel = 0;
    int m_style = 1;
    bool m_open = false;
    bool m_hover = false;
    bool m_appui = false;
    int m_hc = 21;
    int m_r = 13;
    std::array<int32_t, 10> m_couleurs{};
    QFont m_font;
    std::unique_ptr<VirtualDC> m_nuancier;
    GxButton* m_fleche;
    GxComboListe* m_liste;
};

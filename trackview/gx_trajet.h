#pragma once
// GxTrajet: the track view of the main window. The square track plane on the
// left, the altitude profile on the right, optional scales in thin margins.
// The host sets the properties (TrajetDessin) and calls DrawTrajet; the view
// raises MouseMove while the pointer moves over the profile and ChangePlan
// after a double-click on the plane changed the background.
//
// By keyboard: the view shows the dotted mark while it has the focus, and
// the Menu key or Shift+F10 open its pop-up menu (« Enregistrer l'image »)
// over the plane, as a right click does.
#include "trackview/trajet_dessin.h"

#include <QWidget>

class DialogueFichier;
class GxAttente;
class QMenu;

class GxTrajet : public QWidget, public TrajetDessin {
    Q_OBJECT

public:
    explicit GxTrajet(QWidget* parent = nullptr);
    ~GxTrajet() override;

    // The save dialog of "Enregistrer l'image", the window's (without one
    // the command does nothing).
    void setDialogue(DialogueFichier* dialogue) { m_dialogue = dialogue; }
    // Look of the inner wait panel's buttons.
    void setButtonStyle(int style);
    GxAttente* attente() const { return m_attente; }

    // "Enregistrer l'image": asks for a file name and writes the plane's
    // picture to it (PNG when the name ends in .png, else BMP).
    void mnuEnregistrerImage_Click();
    // Writes the plane's picture as it stands; false (and a message) when
    // it could not be written.
    bool EnregistrerImage(const QString& path);

    // Double-click on the plane: the next background, drawn at once.
    void ChangeFond();

    // The pop-up menu of a drawn track (right click on the plane, Menu key).
    QMenu* menu() const { return m_menu; }

signals:
    void MouseMove(float X, float Y);
    void ChangePlan(int p_intTrajetPlan); // the new background, as "TrajetMap" numbers it

protected:
    void aRepeindre() override;
    void avantDessin() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    GxAttente* m_attente = nullptr;
    QMenu* m_menu = nullptr;
    DialogueFichier* m_dialogue = nullptr;
    bool m_redessinPrevu = false;
};

#pragma once
// What a screen reader learns of the owner-drawn controls: Qt cannot describe
// a control that draws itself, so each one gets an accessible interface of
// its own (role, name, value, states, actions), handed out by a factory that
// the program installs at start-up, and the events the reader listens to.
//
// GxButton: push button (name: caption, else tooltip; Press action);
// GxCheckBox: check box (Toggle action, Checked state); GxCombo: combo box
// whose name and value are the shown choice, as Qt's own combos, with its
// label tied to it; GxLabel: static text; GxFrame: grouping; GxStatusBar: a
// status bar of static texts, one a panel; GxAttente: progress bar;
// GxScrollBar: scroll bar. A button that resizes the areas beside it (a
// splitter bar) is a separator instead.
#include <QString>

class GxButton;
class QAccessibleInterface;
class QObject;
class QWidget;

// The factory of the controls' interfaces (QAccessible::installFactory);
// nullptr for any other object.
QAccessibleInterface* FabriqueAccessibleControles(const QString& classe, QObject* objet);

// The label that names a control (Label/Labelled relations): a combo's name
// is its shown choice, the label says what the choice is for.
void LieLibelle(QWidget* libelle, QWidget* controle);
QWidget* LibelleDe(const QWidget* controle);

// A splitter bar (dragged with the pointer to share the height between its
// neighbours): read as a separator named by what it sizes, not as a button
// one could press.
void MarqueSeparateur(GxButton* barre, const QString& nom);

#pragma once
// Records the accessibility events the program raises (what a screen reader
// would receive), through Qt's update handler, for the time of a scope.
#include "support/accessibilite_active.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QVariant>

struct EvenementAccessible {
    QAccessible::Event type;
    QPointer<QObject> objet;
    int enfant;
    QVariant valeur;          // ValueChanged: the new value
    QAccessible::State etats; // StateChanged: the states that changed
};

class EspionAccessible {
public:
    EspionAccessible() {
        evenements().clear();
        ActiveAccessibilite(true);
        QAccessible::installUpdateHandler(&EspionAccessible::recoit);
    }
    ~EspionAccessible() {
        QAccessible::installUpdateHandler(nullptr);
        ActiveAccessibilite(false);
    }
    EspionAccessible(const EspionAccessible&) = delete;
    EspionAccessible& operator=(const EspionAccessible&) = delete;

    static QList<EvenementAccessible>& evenements() {
        static QList<EvenementAccessible> liste;
        return liste;
    }
    // The events of that type raised for that object.
    static QList<EvenementAccessible> de(QObject* objet, QAccessible::Event type) {
        QList<EvenementAccessible> l;
        for (const EvenementAccessible& e : evenements())
            if (e.objet == objet && e.type == type)
                l << e;
        return l;
    }
    static void vide() { evenements().clear(); }

private:
    static void recoit(QAccessibleEvent* e) {
        EvenementAccessible ev{e->type(), e->object(), e->child(), {}, {}};
        if (e->type() == QAccessible::ValueChanged)
            ev.valeur = static_cast<QAccessibleValueChangeEvent*>(e)->value();
        if (e->type() == QAccessible::StateChanged)
            ev.etats = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
        evenements() << ev;
    }
};

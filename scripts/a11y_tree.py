#!/usr/bin/python3
"""Reads the program's window over AT-SPI as a screen reader (Orca) does and
prints its tree: role, name, then the value, description, table size or
states a reader speaks. Waits for the application to appear on the bus.

a11y_tree.py [--app strivon] [--wait seconds] [--depth n]
"""
import argparse
import sys
import time

import pyatspi


def trouve_application(nom, attente):
    fin = time.time() + attente
    while time.time() < fin:
        bureau = pyatspi.Registry.getDesktop(0)
        for i in range(bureau.childCount):
            app = bureau.getChildAtIndex(i)
            if app is not None and app.name == nom and app.childCount > 0:
                return app
        time.sleep(0.5)
    return None


def details(acc):
    parts = []
    try:
        texte = acc.queryText()
        contenu = texte.getText(0, min(texte.characterCount, 80))
        if contenu and contenu != acc.name:
            parts.append("texte=%r" % contenu)
    except NotImplementedError:
        pass
    try:
        valeur = acc.queryValue()
        parts.append("valeur=%g/%g" % (valeur.currentValue, valeur.maximumValue))
    except NotImplementedError:
        pass
    try:
        table = acc.queryTable()
        parts.append("table=%dx%d" % (table.nRows, table.nColumns))
    except NotImplementedError:
        pass
    if acc.description:
        parts.append("description=%r" % acc.description)
    etats = acc.getState()
    for etat, mot in ((pyatspi.STATE_FOCUSED, "focus"), (pyatspi.STATE_CHECKED, "coché"),
                      (pyatspi.STATE_SELECTED, "choisi")):
        if etats.contains(etat):
            parts.append(mot)
    return " ".join(parts)


def imprime(acc, niveau, profondeur, compte):
    if acc is None:
        return
    role = acc.getRoleName()
    compte["objets"] += 1
    if not acc.name and role in ("filler", "panel", "unknown"):
        compte["sans_nom"] += 1
    print("%s[%s] %r %s" % ("  " * niveau, role, acc.name, details(acc)))
    if niveau >= profondeur:
        return
    # A table's cells: the header row and the first rows are enough to hear it.
    enfants = acc.childCount
    if role == "table":
        try:
            enfants = min(enfants, (2 + 1) * max(1, acc.queryTable().nColumns))
        except NotImplementedError:
            pass
    for i in range(enfants):
        imprime(acc.getChildAtIndex(i), niveau + 1, profondeur, compte)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default="strivon")
    parser.add_argument("--wait", type=float, default=30)
    parser.add_argument("--depth", type=int, default=12)
    args = parser.parse_args()
    app = trouve_application(args.app, args.wait)
    if app is None:
        print("Application %r absente du bus d'accessibilité" % args.app, file=sys.stderr)
        return 1
    compte = {"objets": 0, "sans_nom": 0}
    imprime(app, 0, args.depth, compte)
    print("%d objets, %d remplissages sans nom" % (compte["objets"], compte["sans_nom"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())

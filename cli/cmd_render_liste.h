#pragma once
// strivon-cli render --all: the map of the main list (cmd_render.cpp reads
// its arguments).
#include "cli/filtres_liste.h"

#include <QSize>
#include <QString>

struct DemandeRenduListe {
    QString base, sortie;
    ArgumentsFiltre filtres;
    QSize taille{800, 600};
    int map = 1;
    bool png() const { return sortie.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive); }
};

// Draws the picture asked for; the command's exit code (0, 1 with the
// program's message on standard error, 2 for a filter that cannot be taken).
int RenduListe(const DemandeRenduListe& demande);

#include "common/runtime_error.h"

// Builds the catalogue's errors, each a classic run-time number with its French description, and
// lays out messages in three formats that differ in code, parentheses and prefix.
RuntimeError RuntimeError::argumentIncorrect() {
    return {5, QStringLiteral("Argument ou appel de procédure incorrect")};
}
RuntimeError RuntimeError::depassement() { return {6, QStringLiteral("Dépassement de capacité")}; }
RuntimeError RuntimeError::indiceHorsPlage() {
    return {9, QStringLiteral("L'indice n'appartient pas à la sélection")};
}
RuntimeError RuntimeError::divisionParZero() { return {11, QStringLiteral("Division par zéro")}; }
RuntimeError RuntimeError::typeIncompatible() { return {13, QStringLiteral("Type incompatible")}; }
RuntimeError RuntimeError::fichierIntrouvable() {
    return {53, QStringLiteral("Fichier introuvable")};
}
RuntimeError RuntimeError::accesFichier() {
    return {75, QStringLiteral("Erreur d'accès au chemin/fichier")};
}

QString MessageErreurA(const QString& code, const RuntimeError& e, const QString& words, int line) {
    return code + '(' + QString::number(e.number) + ") " + e.description + words +
           QString::number(line) + ')';
}

// The number follows the code with no separator, so code "E" and error 9 give "E9 (".
QString MessageErreurB(const QString& code, const RuntimeError& e, const QString& words, int line) {
    return code + QString::number(e.number) + " (" + e.description + words +
           QString::number(line) + ')';
}

QString MessageErreurC(const RuntimeError& e, const QString& words, int line) {
    return "Error " + QString::number(e.number) + " (" + e.description + words +
           QString::number(line) + ')';
}

#pragma once
// Run-time errors raised below a routine that owns an error trap.
//
// A routine with an error trap catches RuntimeError, builds its message in one
// of the three layouts below, shows it through Messages and returns its failure
// value; no exception leaves such a routine.
#include <QString>

#include <exception>

struct RuntimeError : std::exception {
    int number = 0;
    QString description;

    RuntimeError(int n, QString text) : number(n), description(std::move(text)) {}
    const char* what() const noexcept override { return "RuntimeError"; }

    // The classic run-time catalogue, with its French descriptions.
    static RuntimeError argumentIncorrect();  // 5
    static RuntimeError depassement();        // 6
    static RuntimeError indiceHorsPlage();    // 9
    static RuntimeError divisionParZero();    // 11
    static RuntimeError typeIncompatible();   // 13
    static RuntimeError fichierIntrouvable(); // 53
    static RuntimeError accesFichier();       // 75
};

// Layout A: code + "(" + number + ") " + description + words + line + ")".
// The code carries its own trailing blank when the routine's code has one
// ("ERR-001.107 " gives "ERR-001.107 (5) ...", "ERR-001.108" gives "ERR-001.108(5) ...").
QString MessageErreurA(const QString& code, const RuntimeError& e, const QString& words, int line);

// Layout B: code + number + " (" + description + words + line + ")"; the words
// start with ") dans".
QString MessageErreurB(const QString& code, const RuntimeError& e, const QString& words, int line);

// Layout C: "Error " + number + " (" + description + words + line + ")".
QString MessageErreurC(const RuntimeError& e, const QString& words, int line);

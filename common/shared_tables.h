#pragma once
// Tables shared by the whole program, filled once at start.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

struct CouleurRGB {
    uint8_t r, g, b;
    friend constexpr bool operator==(CouleurRGB, CouleurRGB) = default;
};

// The nine track colours (setting "TrajetCol", 1-9); element 0 is unused.
inline constexpr std::array<CouleurRGB, 10> TabCouleurTrajet{{{0, 0, 0},
                                                              {255, 0, 0},
                                                              {0, 191, 255},
                                                              {53, 101, 164},
                                                              {134, 255, 5},
                                                              {255, 255, 255},
                                                              {128, 128, 128},
                                                              {255, 255, 0},
                                                              {255, 64, 255},
                                                              {255, 195, 33}}};

// The nine colours offered for a performance type (1-9); element 0 is unused.
inline constexpr std::array<CouleurRGB, 10> TabCouleurType{{{0, 0, 0},
                                                            {0, 0, 0},
                                                            {255, 0, 0},
                                                            {0, 191, 255},
                                                            {53, 101, 164},
                                                            {0, 128, 0},
                                                            {128, 0, 128},
                                                            {128, 128, 128},
                                                            {255, 128, 0},
                                                            {255, 64, 255}}};

// The five field names offered for file-name pre-formatting, in order (1-5
// are elements 0-4).
inline QStringList ListePreformatage() {
    return {QStringLiteral("Sport"), QStringLiteral("Lieu"), QStringLiteral("Sous-lieu"),
            QStringLiteral("Date AAAA-MM-JJ"), QStringLiteral("Date AAAAMMJJ")};
}

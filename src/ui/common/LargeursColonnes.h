#pragma once

// Column widths of a multi-column list, as a text, without any widget.
//
// The text lists one width per column, separated by commas: a whole number of
// pixels ("120"; 0 hides the column), "*" for one share of the width left
// over once the fixed columns are served, or "k*" for k shares ("2*"). With
// "20,30,*,2*" in a list 350 pixels wide the two last columns get 100 and 200.

#include <QList>
#include <QString>

#include <optional>

struct LargeurColonne {
    bool Parts = false; // a share of the rest, else pixels
    double Valeur = 0;  // pixels, or the number of shares

    friend bool operator==(const LargeurColonne &, const LargeurColonne &) = default;
};

// The widths a text gives, or nothing when an entry is not a width (empty,
// negative, not a number): a list given such a text keeps its widths.
std::optional<QList<LargeurColonne>> LireLargeurs(const QString &texte);

// The pixel widths within `disponible` pixels. The shares split what is left
// after the fixed columns (nothing when they already fill the width), rounded
// so that together they fill it exactly.
QList<int> CalculerLargeurs(const QList<LargeurColonne> &largeurs, int disponible);

// The text of the widths, in the same form ("20,30,*,2*,0").
QString TexteLargeurs(const QList<LargeurColonne> &largeurs);

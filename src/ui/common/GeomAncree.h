#pragma once

// Anchored geometry, without any widget: where a control goes when its window
// changes size.
//
// Every control is placed at a left, top, width and height in pixels from the
// top left corner of its window's content. Its locks name the edges that keep
// their distance to the same edge of the window: a control locked on two
// opposite edges stretches, one locked on a single edge of a pair moves with
// that edge, and one locked on neither keeps its place on that axis.
//
// The rule works on differences: a window that grows by dW, dH moves and
// stretches each control by those amounts from wherever it stands, so a
// control that code has moved keeps its new place through later resizes (a
// splitter, a nudge). Sizes may go negative while a window is very small; the
// caller keeps that logical value, so the control comes back to its exact
// size when the window grows again.

#include <QFlags>
#include <QRect>
#include <QString>

enum class Verrou {
    Aucun = 0,
    L = 1, // left
    T = 2, // top
    R = 4, // right
    B = 8, // bottom
};
Q_DECLARE_FLAGS(Verrous, Verrou)
Q_DECLARE_OPERATORS_FOR_FLAGS(Verrous)

// The bounds of a control on the window's content, kept as the layout gives
// them (a width or height may be negative, see above).
struct Bornes {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const Bornes &, const Bornes &) = default;
    // The rectangle a widget can take: sizes below 0 become 0.
    QRect Rect() const { return QRect(Left, Top, qMax(0, Width), qMax(0, Height)); }
};

// The bounds after the window's content has changed by dW, dH.
Bornes DeplacerSelonVerrous(const Bornes &b, Verrous verrous, int dW, int dH);

// "LTRB"-style text of locks ("L T R B" order, letters only), for tables and
// messages; and back (unknown letters are ignored).
QString TexteVerrous(Verrous verrous);
Verrous VerrousDeTexte(const QString &text);

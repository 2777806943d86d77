#pragma once

#include <QtGlobal>

// Where the session window stands beside the main window, without any
// widget. Rectangles are the windows' client areas in screen pixels.
struct CadreFen {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The docking memory: the session window's offsets from the main window's
// left and top edges, and the main window's size when they were taken. It
// belongs to the program, not to one window, so it outlives every reset.
struct MemoireDock {
    qint16 DecL = 0;
    qint16 DecT = 0;
    qint16 MemW = 0;
    qint16 MemH = 0;
};

struct PlaceDock {
    qint16 X = 0;
    qint16 Y = 0;
    bool Appliquer = false; // move the window to X, Y
};

// The docking of `RePosFenetr`:
// - `suivre`: the main window moved or changed size; the session window
//   follows, keeping its distance from the main window's left or right edge
//   (top or bottom edge) according to the half in which it stood;
// - else `posDefaut`: right edges aligned, 26 pixels below the main window;
// - else the window stays where it is and that place is remembered.
// The place is then pulled inside the screen (left at least 0, top at least
// 38, right and bottom edges within it), which is remembered as well.
PlaceDock RePosCalcul(MemoireDock &memoire, const CadreFen &principale, const CadreFen &socket, int largeurEcran,
                      int hauteurEcran, bool suivre, bool posDefaut);

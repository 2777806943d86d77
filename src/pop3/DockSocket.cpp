/*
 * Works out where the session window goes beside the main window, then keeps it on screen. The
 * docking memory is rewritten whenever the place is chosen, kept or clamped, but not when it only
 * follows.
 */
#include "pop3/DockSocket.h"

PlaceDock RePosCalcul(MemoireDock &memoire, const CadreFen &principale, const CadreFen &socket, int largeurEcran,
                      int hauteurEcran, bool suivre, bool posDefaut)
{
    int x = 0;
    int y = 0;
    bool appliquer = false;
    bool memoriser = false;
    if (suivre) {
        // Following keeps the left offset, or the right one when the window stood past the
        // remembered middle. Example: main Left 100, MemW 400, DecL 300, socket Left 450 > 300, so
        // x = 400 + (Width − 400).
        x = principale.Left + memoire.DecL;
        // Half of an odd width keeps its half pixel.
        if (socket.Left > principale.Left + memoire.MemW / 2.0)
            x += principale.Width - memoire.MemW;
        y = principale.Top + memoire.DecT;
        if (socket.Top > principale.Top + memoire.MemH / 2.0)
            y += principale.Height - memoire.MemH;
        appliquer = true;
    } else if (posDefaut) {
        x = principale.Left + principale.Width - socket.Width;
        y = principale.Top + principale.Height + 26;
        appliquer = memoriser = true;
    } else {
        x = socket.Left;
        y = socket.Top;
        memoriser = true;
    }
    if (x < 0) {
        x = 0;
        appliquer = memoriser = true;
    } else if (x + socket.Width > largeurEcran) {
        x = largeurEcran - socket.Width;
        appliquer = memoriser = true;
    }
    // The top is never above 38, even when the window only follows.
    if (y < 38) {
        y = 38;
        appliquer = memoriser = true;
    } else if (y + socket.Height > hauteurEcran) {
        y = hauteurEcran - socket.Height;
        appliquer = memoriser = true;
    }
    // The offsets saved are those of the final, clamped place.
    if (memoriser) {
        memoire.DecL = qint16(x - principale.Left);
        memoire.DecT = qint16(y - principale.Top);
        memoire.MemW = qint16(principale.Width);
        memoire.MemH = qint16(principale.Height);
    }
    return {qint16(x), qint16(y), appliquer};
}

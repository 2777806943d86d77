#pragma once

// Rules of the preferences window that need no widget: where it opens, the
// sort-direction button, the sort-column rows, and what its close does with
// the preferences folder.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace ReglesPrefs {

// The window's top left: 30 pixels below the main window's top, centred on
// it horizontally, then kept right of 0 and, after that, left of the
// screen's right edge (so a screen narrower than the window puts it at a
// negative left); the half pixel of the centring is dropped.
QPoint Place(const QRect &fenetreMain, int largeurEcran, int largeur);

// The caption of the sort-direction button for a direction (1 ascending:
// "∧", any other: "∨"), and the direction of a caption (-1 for "∨"); the
// button's caption turned over, empty for a caption that is neither.
QString CaptionSensTri(qint16 sens);
qint16 SensTri(const QString &caption);
QString CaptionInverse(const QString &caption);

// The rows of the sort-column pop-up: field 1 to n of the list's column
// titles (TAB-separated), an empty row past the last field.
QStringList LignesTriCol(const QString &titres, int n);

// What the close does with the preferences folder: nothing, move (or copy)
// it beside the program, or back to the system's preferences folder.
enum class Deplacement { Aucun, VersPortable, VersSysteme };
Deplacement DeplacementDossier(bool mobile, bool portable);

} // namespace ReglesPrefs

#pragma once

// Controls as the side windows build them: the system font at a given size
// (0: the system's size), and the few settings they share.

#include <QString>
#include <Qt>

class QPushButton;
class QWidget;
class StaticText;
class TextField;

namespace Panneaux {

// Black text on white; the selection hidden while the window is inactive.
void NoirSurBlanc(QWidget *w);

// A one-line label, not selectable.
StaticText *Libelle(const QString &texte, int taille, Qt::Alignment alignement);
// A one-line text field, read-only, with a border, black on white.
TextField *ChampLecture(int taille, Qt::Alignment alignement);
// A push button.
QPushButton *Bouton(const QString &caption, int taille);

// Sets the text of a label or check box at `taille` pixels, smaller when
// this system's font would not fit it in the control's width (the bounds
// are the design's; the text keeps whole).
void TexteAjuste(QWidget *control, const QString &texte, int taille);

} // namespace Panneaux

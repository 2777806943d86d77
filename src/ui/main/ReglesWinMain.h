#pragma once

// Rules of the main window's frame, without any widget.

#include <QStringList>
#include <QStringView>

#include <vector>

namespace ReglesWinMain {

// Content sizes below which the Filters page does not fit.
inline constexpr int LargeurUtile = 700;
inline constexpr int HauteurUtile = 600;

// The window is too small to show the Filters page.
bool TropPetite(int largeur, int hauteur);

// Where the splitter goes when asked to go to `voulu` in a window `hauteur`
// high: never above 100, never below the window's height less 160 (the first
// rule wins when the two meet).
int SeparBornee(int voulu, int hauteur);

// The scroll position that keeps a text's place when its text size goes from
// `avant` to `apres` pixels (rounded). A former size that is not known (0 or
// less) keeps the position as it is.
int PositionApresTaille(int position, int avant, int apres);

// The rows of a text-size pop-up menu: one per whole number, ascending.
QStringList LignesTailles(int de, int a);

// The widths the message list's 13 columns are built with.
inline constexpr const char *LargeursListeMessages = "20,30,30,*,2*,2*,120,70,40,0,0,0,0";

// The row of the Retrieve menu that a press on the button's face runs: the row
// last chosen in its menu, where the row the menu is rebuilt with (2, the
// separator, which names no account) stands for the included accounts (0).
int LigneReleveBouton(int choix);

// A Retrieve menu row's text shown as a menu item: "&" stays an "&".
QString TexteItemMenu(const QString &texte);

// Positions in a text put into a text area: a CR LF pair becomes one
// paragraph break there, so a position past such a pair moves one back.
class PositionsTexte
{
public:
    explicit PositionsTexte(QStringView texte);
    // The text area's position of the text's position `pos` (kept within
    // the text).
    qsizetype Document(qsizetype pos) const;

private:
    qsizetype m_longueur = 0;
    std::vector<qsizetype> m_paires; // index of the LF of each CR LF, ascending
};

} // namespace ReglesWinMain

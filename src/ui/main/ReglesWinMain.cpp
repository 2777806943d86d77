/*
 * Widget-free rules of the main window: size and splitter bounds, scroll rescaling, menu rows and
 * text, and a map from string positions to text-area positions.
 */
#include "ui/main/ReglesWinMain.h"

#include <algorithm>
#include <cmath>

namespace ReglesWinMain {

bool TropPetite(int largeur, int hauteur)
{
    return largeur < LargeurUtile || hauteur < HauteurUtile;
}

int SeparBornee(int voulu, int hauteur)
{
    // In a 500-high window, 50 gives 100, 400 gives 340 and 200 stays. A request under 100 gives
    // 100 before the height bound is looked at.
    if (voulu < 100)
        return 100;
    if (voulu > hauteur - 160)
        return hauteur - 160;
    return voulu;
}

int PositionApresTaille(int position, int avant, int apres)
{
    if (avant <= 0 || apres <= 0)
        return position;
    // Example: position 300 with size going from 12 to 18 gives 300 × 18 / 12 = 450.
    return int(std::lround(double(position) * apres / avant));
}

QStringList LignesTailles(int de, int a)
{
    QStringList r;
    for (int t = de; t <= a; ++t)
        r << QString::number(t);
    return r;
}

int LigneReleveBouton(int choix)
{
    // −1, meaning no row chosen yet, and 2 both give row 0.
    return (choix < 0 || choix == 2) ? 0 : choix;
}

QString TexteItemMenu(const QString &texte)
{
    QString t = texte;
    return t.replace(QStringLiteral("&"), QStringLiteral("&&"));
}

PositionsTexte::PositionsTexte(QStringView texte) : m_longueur(texte.size())
{
    // The scan starts at 1 because an LF at index 0 has no CR before it.
    for (qsizetype i = 1; i < texte.size(); ++i)
        if (texte.at(i) == u'\n' && texte.at(i - 1) == u'\r')
            m_paires.push_back(i);
}

qsizetype PositionsTexte::Document(qsizetype pos) const
{
    pos = std::clamp<qsizetype>(pos, 0, m_longueur);
    // Pairs whose LF lies before `pos` each took one position away.
    const auto n = std::lower_bound(m_paires.begin(), m_paires.end(), pos) - m_paires.begin();
    return pos - n;
}

} // namespace ReglesWinMain

#include "ui/main/ReglesWinMain.h"

#include <cmath>

namespace ReglesWinMain {

bool TropPetite(int largeur, int hauteur)
{
    return largeur < LargeurUtile || hauteur < HauteurUtile;
}

int SeparBornee(int voulu, int hauteur)
{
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
    return int(std::lround(double(position) * apres / avant));
}

QStringList LignesTailles(int de, int a)
{
    QStringList r;
    for (int t = de; t <= a; ++t)
        r << QString::number(t);
    return r;
}

} // namespace ReglesWinMain

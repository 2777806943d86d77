#include "ui/common/GeomAncree.h"

namespace {

// One axis: the near edge (left or top), the far edge (right or bottom).
void axe(int &debut, int &taille, bool procheFixe, bool loinFixe, int delta)
{
    if (procheFixe && loinFixe)
        taille += delta;
    else if (loinFixe)
        debut += delta;
    // Near edge only, or neither: stays where it is.
}

} // namespace

Bornes DeplacerSelonVerrous(const Bornes &b, Verrous verrous, int dW, int dH)
{
    Bornes r = b;
    axe(r.Left, r.Width, verrous.testFlag(Verrou::L), verrous.testFlag(Verrou::R), dW);
    axe(r.Top, r.Height, verrous.testFlag(Verrou::T), verrous.testFlag(Verrou::B), dH);
    return r;
}

QString TexteVerrous(Verrous verrous)
{
    QString t;
    if (verrous.testFlag(Verrou::L))
        t += QLatin1Char('L');
    if (verrous.testFlag(Verrou::T))
        t += QLatin1Char('T');
    if (verrous.testFlag(Verrou::R))
        t += QLatin1Char('R');
    if (verrous.testFlag(Verrou::B))
        t += QLatin1Char('B');
    return t;
}

Verrous VerrousDeTexte(const QString &text)
{
    Verrous v;
    for (QChar c : text) {
        switch (c.toUpper().unicode()) {
        case 'L': v |= Verrou::L; break;
        case 'T': v |= Verrou::T; break;
        case 'R': v |= Verrou::R; break;
        case 'B': v |= Verrou::B; break;
        default: break;
        }
    }
    return v;
}

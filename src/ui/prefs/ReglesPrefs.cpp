/*
 * Pure functions on plain values, with no widget or stored state. They cover the window's opening
 * place, the sort-direction captions, the sort-column rows and the folder move chosen at close.
 */
#include "ui/prefs/ReglesPrefs.h"

#include <algorithm>
#include <cmath>

namespace ReglesPrefs {

namespace {
const QString kHaut = QStringLiteral("∧");
const QString kBas = QStringLiteral("∨");
} // namespace

QPoint Place(const QRect &fenetreMain, int largeurEcran, int largeur)
{
    // Example: main window left 100 and width 800, window 401 wide, screen 1000. This gives l =
    // 100 + 199.5 = 299.5, which survives both bounds and truncates to 299.
    double l = fenetreMain.left() + (fenetreMain.width() - largeur) / 2.0;
    l = std::max(0.0, l);
    l = std::min(l, double(largeurEcran - largeur));
    return QPoint(int(std::trunc(l)), fenetreMain.top() + 30);
}

QString CaptionSensTri(qint16 sens)
{
    return sens == 1 ? kHaut : kBas;
}

qint16 SensTri(const QString &caption)
{
    // Any caption other than "∧", the empty one included, reads as -1.
    return caption == kHaut ? 1 : -1;
}

QString CaptionInverse(const QString &caption)
{
    if (caption == kHaut)
        return kBas;
    if (caption == kBas)
        return kHaut;
    return QString();
}

QStringList LignesTriCol(const QString &titres, int n)
{
    const QStringList champs = titres.split(QLatin1Char('\t'));
    QStringList lignes;
    // QStringList::value gives an empty string past the last field, so n above the field count
    // pads the list with empty rows.
    for (int i = 0; i < n; ++i)
        lignes.append(champs.value(i));
    return lignes;
}

Deplacement DeplacementDossier(bool mobile, bool portable)
{
    if (mobile && !portable)
        return Deplacement::VersPortable;
    if (!mobile && portable)
        return Deplacement::VersSysteme;
    return Deplacement::Aucun;
}

} // namespace ReglesPrefs

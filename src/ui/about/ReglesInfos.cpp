/*
 * Builds the about window's text, the release test for its links and its mail link, with no
 * widgets.
 */
#include "ui/about/ReglesInfos.h"

namespace ReglesInfos {

QString TexteInfo(const QString &infosTexte)
{
    return infosTexte + QStringLiteral("\n \n \n") + Licence.toString();
}

bool RelacheSurLien(int x, int y, int largeur, int hauteur)
{
    return x >= 0 && x <= largeur && y >= 0 && y <= hauteur;
}

QUrl Mailto(const QString &adresse, const QString &version, const QString &typeCompil)
{
    const QString sujet = QStringLiteral("A propos de Sordane ") + version + QLatin1Char(' ') + typeCompil;
    // Both parts are percent-encoded, so spaces and "?" or "&" in the address or subject cannot
    // break the URL.
    const QByteArray texte = "mailto:" + QUrl::toPercentEncoding(adresse) + "?Subject=" + QUrl::toPercentEncoding(sujet);
    return QUrl::fromEncoded(texte);
}

} // namespace ReglesInfos

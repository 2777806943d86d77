/*
 * Finds the run of URL characters around a text position and turns it into a web or mailto target.
 * Suivre gets the word from MotA, then tests the http(s) prefix before the e-mail form.
 */
#include "ui/main/LienTexte.h"

#include <QUrl>

#include <algorithm>

namespace LienTexte {

bool CaractereUrl(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
        return true;
    static constexpr QStringView autres = u"-_.~!*'();@&=+$,[]?%#:/";
    return autres.contains(c);
}

QString MotA(QStringView texte, qint64 p)
{
    const qint64 l = texte.size();
    p = std::min(p, l);
    if (p < 1 || !CaractereUrl(texte.at(p - 1)))
        return QString();
    // Positions are counted from 1: with "a b.c" and p=4 (the "."), j walks back to 2 and i
    // forward to 6, so mid(2, 3) gives "b.c".
    qint64 j = p; // the word starts after the j-th character
    while (j >= 1 && CaractereUrl(texte.at(j - 1)))
        --j;
    qint64 i = p + 1; // and ends before the i-th
    while (i <= l && CaractereUrl(texte.at(i - 1)))
        ++i;
    return texte.mid(j, i - 1 - j).toString();
}

bool EstCourriel(QStringView mot)
{
    const qsizetype a = mot.indexOf(u'@'); // from 0
    if (a < 1 || mot.indexOf(u'@', a + 1) >= 0)
        return false;
    // The dot is searched from a+2, so one character sits between "@" and it; d < size-1 keeps one
    // after it.
    const qsizetype d = mot.indexOf(u'.', a + 2);
    return d > 0 && d < mot.size() - 1;
}

Cible Suivre(QStringView texte, qint64 p)
{
    const QString mot = MotA(texte, p);
    Cible c;
    if (mot.isEmpty())
        return c;
    if (mot.startsWith(u"http://", Qt::CaseInsensitive) || mot.startsWith(u"https://", Qt::CaseInsensitive)) {
        c.genre = Cible::Web;
        c.url = mot;
    } else if (EstCourriel(mot)) {
        c.genre = Cible::Courriel;
        c.url = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(mot));
    }
    return c;
}

} // namespace LienTexte

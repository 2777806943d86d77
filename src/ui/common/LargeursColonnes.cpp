/*
 * Parses, computes and writes back the column-width text. LireLargeurs turns the text into
 * entries, CalculerLargeurs turns the entries into pixels for a given width, and TexteLargeurs
 * writes the entries back in the same text form.
 */
#include "ui/common/LargeursColonnes.h"

#include <QStringList>

#include <cmath>

std::optional<QList<LargeurColonne>> LireLargeurs(const QString &texte)
{
    QList<LargeurColonne> r;
    const QStringList entrees = texte.split(QLatin1Char(','));
    for (const QString &brute : entrees) {
        const QString e = brute.trimmed();
        // An empty entry rejects the whole text, so an empty text, a trailing comma or ",," all
        // give nothing.
        if (e.isEmpty())
            return std::nullopt;
        LargeurColonne l;
        if (e.endsWith(QLatin1Char('*'))) {
            l.Parts = true;
            const QString n = e.chopped(1).trimmed();
            if (n.isEmpty()) {
                // A bare "*" is one share; a share count may also be fractional ("1.5*") or zero.
                l.Valeur = 1;
            } else {
                bool ok = false;
                l.Valeur = n.toDouble(&ok);
                if (!ok || !std::isfinite(l.Valeur) || l.Valeur < 0)
                    return std::nullopt;
            }
        } else {
            bool ok = false;
            const int px = e.toInt(&ok);
            if (!ok || px < 0)
                return std::nullopt;
            l.Valeur = px;
        }
        r.append(l);
    }
    return r;
}

QList<int> CalculerLargeurs(const QList<LargeurColonne> &largeurs, int disponible)
{
    double fixes = 0;
    double parts = 0;
    for (const LargeurColonne &l : largeurs) {
        if (l.Parts)
            parts += l.Valeur;
        else
            fixes += l.Valeur;
    }
    const double reste = qMax(0.0, double(disponible) - fixes);

    QList<int> r;
    r.reserve(largeurs.size());
    double cumul = 0;
    for (const LargeurColonne &l : largeurs) {
        if (!l.Parts) {
            r.append(int(l.Valeur));
            continue;
        }
        // When every share count is zero there is nothing to split, so each share column gets 0.
        if (parts <= 0) {
            r.append(0);
            continue;
        }
        // Each share column's edges are rounded from the running total, so the share widths add up
        // to the rounded rest. With a rest of 300 and shares of 1 and 2, the first spans lround(0)
        // to lround(100), and the second spans 100 to 300.
        const long debut = std::lround(reste * cumul / parts);
        cumul += l.Valeur;
        const long fin = std::lround(reste * cumul / parts);
        r.append(int(fin - debut));
    }
    return r;
}

QString TexteLargeurs(const QList<LargeurColonne> &largeurs)
{
    QStringList t;
    for (const LargeurColonne &l : largeurs) {
        if (!l.Parts)
            t << QString::number(int(l.Valeur));
        else if (l.Valeur == 1)
            t << QStringLiteral("*");
        else
            t << QString::number(l.Valeur) + QLatin1Char('*');
    }
    return t.join(QLatin1Char(','));
}
